// The Cancel/OK row and the problem line of the folder and range windows.
#include "panes/mycategory/FolderWindowParts.h"

#include "platform/Localized.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace jurnith {

// Builds the button row and problem line for a window's layout; the caller connects the buttons
// and later calls showProblem() to fill and reveal the line.
CancelOkButtons addCancelOkRow(QWidget *window, QBoxLayout *layout)
{
    // Created without a parent; addLayout() below gives it to the layout, which then owns it.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    CancelOkButtons buttons { new QPushButton(localized("Cancel"), window),
                              new QPushButton(localized("OK"), window) };
    buttons.ok->setDefault(true);
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.ok);
    layout->addLayout(row);
    return buttons;
}

QLabel *addProblemLine(QWidget *window, QBoxLayout *layout)
{
    auto *line = new QLabel(window);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: #b00000"));
    line->hide();
    layout->addWidget(line);
    return line;
}

void showProblem(QLabel *line, const QString &text)
{
    line->setText(text);
    line->show();
}

} // namespace jurnith
