// colourSelection: colours the selection of a law page and reads the page before and after.
#include "LawSelectionColouring.h"

#include "ScriptLiteral.h"
#include "platform/KXLawWebPage.h"

namespace jurnith {

void colourSelection(KXLawWebPage *page, QObject *context, const QString &colour,
                     SelectionColoured done)
{
    // Each result comes only while the page lives, so the next step may use it.
    page->runScript(
        QStringLiteral("(window.getSelection()).toString()"), context,
        [page, context, colour, done](const QVariant &selection) {
            page->runScript(
                QStringLiteral("document.body.innerHTML"), context,
                [page, context, colour, done,
                 selected = selection.toString()](const QVariant &origin) {
                    page->runJavaScript(QStringLiteral("function setMarker() { surroundHTML(%1); "
                                                       "}; setMarker();")
                                            .arg(scriptLiteral(colour)));
                    page->runScript(
                        QStringLiteral("document.body.innerHTML"), context,
                        [done, selected, before = origin.toString()](const QVariant &after) {
                            done(selected, before, after.toString());
                        });
                });
        });
}

} // namespace jurnith
