// colourSelection: colours the selection of a law page and reads the page before and after.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace jurnith {

class KXLawWebPage;

// The selected text, the page body before the colouring and after it.
using SelectionColoured
    = std::function<void(const QString &selected, const QString &before, const QString &after)>;

// Each step needs the one before; the page runs the scripts in the order they were given. done
// is called only while context and the page live; colour is "#" and six hex digits.
void colourSelection(KXLawWebPage *page, QObject *context, const QString &colour,
                     SelectionColoured done);

} // namespace jurnith
