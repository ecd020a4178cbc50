// KXLawWebPage: the web page of a law tab; it answers the page's internal links itself.
#include "KXLawWebPage.h"

#include <QMetaObject>

namespace jurnith {

// Decides for each navigation of a law page whether it loads or becomes requests to the viewer. An
// address holding at least one request is refused, and its requests are queued in the order
// classify lists them.
KXLawWebPage::KXLawWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
}

bool KXLawWebPage::acceptsLoad(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!LawLinkRequest::classify(url).isEmpty())
        return false;
    if (url.scheme() == u"about" || url.scheme() == u"data")
        return type != NavigationTypeLinkClicked;
    // Clicked links and submitted forms never replace the page, even when they lead to a local
    // file.
    return isMainFrame && url.isLocalFile() && type != NavigationTypeLinkClicked
        && type != NavigationTypeFormSubmitted;
}

bool KXLawWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    const QList<LawLinkRequest> requests = LawLinkRequest::classify(url);
    for (const LawLinkRequest &request : requests) {
        // The lambda holds its own copy of the request, because the list is gone when the event
        // loop runs it.
        QMetaObject::invokeMethod(
            this, [this, request] { emit linkRequested(request); }, Qt::QueuedConnection);
    }
    if (!requests.isEmpty())
        return false;
    return acceptsLoad(url, type, isMainFrame);
}

} // namespace jurnith
