// PreviewWebPage: the web page of a pane's preview or index; it hands on the addresses it refuses.
#include "panes/search/PreviewWebPage.h"

#include <QMetaObject>

namespace jurnith {

PreviewWebPage::PreviewWebPage(QObject *parent)
    : KXLawWebPage(parent)
{
}

bool PreviewWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    const bool accepted = KXLawWebPage::acceptNavigationRequest(url, type, isMainFrame);
    if (!accepted) {
        const QString address = QUrl::fromPercentEncoding(url.toEncoded());
        QMetaObject::invokeMethod(
            this, [this, address] { emit addressRefused(address); }, Qt::QueuedConnection);
    }
    return accepted;
}

} // namespace jurnith
