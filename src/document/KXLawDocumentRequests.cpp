// KXLawDocument: the requests of other applications that reach the window: links to open and the
// keyword search that waits for them.
#include "document/KXLawDocument.h"

#include "document/LinkBurstOpener.h"
#include "platform/SheetDialog.h"
#include "panes/search/KXLawDocumentSearch.h"
#include "platform/Localized.h"

#include <QMessageBox>

namespace jurnith {

LinkBurstOpener &KXLawDocument::requestedLinks()
{
    if (!requestedLinks_) {
        requestedLinks_ = new LinkBurstOpener(
            [this](const QString &link) {
                // A window that closes opens nothing more.
                if (!closed_)
                    addNewDocLink(link);
            },
            this);
    }
    return *requestedLinks_;
}

void KXLawDocument::openRequestedLinks(const QStringList &links, int lawsLeft, int mostAtOnce)
{
    requestedLinks().open(links);
    if (lawsLeft <= 0 || closed_)
        return;
    // One sheet, however many bursts leave links while it shows.
    linksLeftShown_ = linksLeftSheet_ ? linksLeftShown_ + lawsLeft : lawsLeft;
    const QString message = localizedFormat(
        "LinksLeft Body %d %d", { linksLeftShown_, mostAtOnce });
    if (linksLeftSheet_)
        linksLeftSheet_->setInformativeText(message);
    else
        linksLeftSheet_ = SheetDialog::openSheet(this, localized("LinksLeft Title"), message);
}

bool KXLawDocument::keywordRequestMustWait() const
{
    return docKeywordController_->flagThread() || docKeywordController_->runningThread()
        || (requestedLinks_ && requestedLinks_->isOpening());
}

} // namespace jurnith
