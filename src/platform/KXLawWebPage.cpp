// KXLawWebPage: the web page of a law tab; it answers the page's internal links itself.
#include "KXLawWebPage.h"

#include <QMetaObject>
#include <QPointer>
#include <QWebEngineView>

namespace jurnith {

KXLawWebPage::KXLawWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
}

KXLawWebPage::~KXLawWebPage()
{
    *alive_ = false;
}

void KXLawWebPage::runScript(const QString &source, const QObject *context,
                             std::function<void(const QVariant &)> done)
{
    // The callback holds its own share of the flag, so it can still read it while the base
    // destructor runs, after this class's members are gone.
    runJavaScript(source,
                  [alive = alive_, guard = QPointer<const QObject>(context),
                   done = std::move(done)](const QVariant &result) {
                      if (*alive && guard)
                          done(result);
                  });
}

void deleteWebView(QWebEngineView *view)
{
    if (!view)
        return;
    // Signals are blocked before the delete, because the view and its child pages can still emit
    // while they are torn down.
    view->blockSignals(true);
    for (QWebEnginePage *page : view->findChildren<QWebEnginePage *>(Qt::FindDirectChildrenOnly))
        page->blockSignals(true);
    delete view;
}

bool KXLawWebPage::acceptsLoad(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!LawLinkRequest::classify(url).isEmpty())
        return false;
    // Accepted in subframes too, unless the user clicked a link to it; local files below must load
    // in the main frame.
    if (url.scheme() == u"about" || url.scheme() == u"data")
        return type != NavigationTypeLinkClicked;
    return isMainFrame && url.isLocalFile() && type != NavigationTypeLinkClicked
        && type != NavigationTypeFormSubmitted;
}

bool KXLawWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    const QList<LawLinkRequest> requests = LawLinkRequest::classify(url);
    for (const LawLinkRequest &request : requests) {
        // Queued with this as context: the lambda carries its own copy of the request, and a page
        // deleted before the event loop runs drops the call.
        QMetaObject::invokeMethod(
            this, [this, request] { emit linkRequested(request); }, Qt::QueuedConnection);
    }
    // One recognised request is enough to refuse the load, whatever the navigation type.
    if (!requests.isEmpty())
        return false;
    return acceptsLoad(url, type, isMainFrame);
}

} // namespace jurnith
