// The parts the folder and range windows share: the Cancel/OK row and the problem line.
#pragma once

#include <QPushButton>

#include <functional>

class QBoxLayout;
class QLabel;
class QWidget;

namespace jurnith {

struct CancelOkButtons
{
    QPushButton *cancel;
    QPushButton *ok;
};

// Appends a right-aligned row of Cancel and OK (the default) to the layout.
CancelOkButtons addCancelOkRow(QWidget *window, QBoxLayout *layout);
// A hidden red line that tells the user why an action did not happen.
QLabel *addProblemLine(QWidget *window, QBoxLayout *layout);
void showProblem(QLabel *line, const QString &text);

} // namespace jurnith
