// KXLawDocument: the requests of other applications that reach the window: links to open and the
// keyword search that waits for them.
#include "document/KXLawDocument.h"

#include "document/LinkBurstOpener.h"
#include "platform/SheetDialog.h"
#include "panes/search/KXLawDocumentSearch.h"
#include "platform/Localized.h"

#include <QMessageBox>

#include <algorithm>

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
    // Bursts that come faster than their tabs open do not pile up: the links waiting are kept
    // to the bound, and the ones past it are left like the burst's own.
    LinkBurstOpener &opener = requestedLinks();
    const qsizetype room = std::clamp<qsizetype>(mostAtOnce - opener.waitingCount(), 0,
                                                 links.size());
    opener.open(links.mid(0, room));
    lawsLeft += int(links.size() - room);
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
