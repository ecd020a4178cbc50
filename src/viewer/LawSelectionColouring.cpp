// colourSelection: colours the selection of a law page and reads the page before and after.
#include "LawSelectionColouring.h"

#include "ScriptLiteral.h"

#include <QPointer>
#include <QWebEnginePage>

namespace jurnith {

// Runs a chain of scripts on the page: read the selection, read the body, colour, read the body
// again, then hand the three texts to done. runJavaScript returns at once and delivers its result
// later, so each read is started from the callback of the one before. The chain ends silently,
// without done, as soon as a callback finds context gone.
void colourSelection(QWebEnginePage *page, QObject *context, const QString &colour,
                     SelectionColoured done)
{
    QPointer<QObject> alive(context);
    page->runJavaScript(
        QStringLiteral("(window.getSelection()).toString()"),
        [alive, page, colour, done](const QVariant &selection) {
            if (!alive)
                return;
            page->runJavaScript(
                QStringLiteral("document.body.innerHTML"),
                [alive, page, colour, done,
                 selected = selection.toString()](const QVariant &origin) {
                    if (!alive)
                        return;
                    // No callback is needed here: the read below is queued behind this script and
                    // so sees the coloured body.
                    page->runJavaScript(QStringLiteral("function setMarker() { surroundHTML(%1); "
                                                       "}; setMarker();")
                                            .arg(scriptLiteral(colour)));
                    page->runJavaScript(
                        QStringLiteral("document.body.innerHTML"),
                        [alive, done, selected, before = origin.toString()](const QVariant &after) {
                            if (alive)
                                done(selected, before, after.toString());
                        });
                });
        });
}

} // namespace jurnith
