// KXFeedback: the feedback window: the installed feedback page, whose two links it acts on.
#include "KXFeedback.h"

#include "GuidePages.h"
#include "platform/KXLawWebPage.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace jurnith {

namespace {

// The engine asks this page before it loads an address, and the page passes the question to its
// window, which may act on a link and still refuse the load.
class FeedbackPage : public QWebEnginePage
{
public:
    FeedbackPage(KXFeedback &owner, QObject *parent)
        : QWebEnginePage(parent)
        , owner_(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // A subframe is refused before the window is asked, so only a main-frame navigation can
        // open the browser or end the application.
        return isMainFrame && owner_.linkRequested(url);
    }
    // Links that would open a new window stay in this page's rule.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    // Not owned: the window must outlive the page, which is why its destructor deletes the view
    // first.
    KXFeedback &owner_;
};

} // namespace

KXFeedback::KXFeedback(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("feedbackWindow"));
    setWindowTitle(localized("FeedbackMenuItem"));
    resize(560, 440);
    auto *layout = new QVBoxLayout(this);
    feedbackWeb_ = new QWebEngineView(this);
    // The view is the page's parent, so the page goes when the view is deleted.
    feedbackWeb_->setPage(new FeedbackPage(*this, feedbackWeb_));
    feedbackWeb_->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(feedbackWeb_, 1);
    feedbackCheck_ = new QCheckBox(localized("FeedbackCheck"), this);
    layout->addWidget(feedbackCheck_);
    // clicked comes only from the user; the setChecked call in orderFront does not emit it, so
    // showing the stored value never writes it back.
    connect(feedbackCheck_, &QCheckBox::clicked, this, &KXFeedback::feedbackCheckAction);
    urlOpener_ = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    terminator_ = [] { QCoreApplication::quit(); };
}

KXFeedback::~KXFeedback()
{
    // The page asks this window about every address it would load, until it has gone.
    deleteWebView(feedbackWeb_);
}

QUrl KXFeedback::pageUrl()
{
    return GuidePages::feedback();
}

KXFeedback::Link KXFeedback::classify(const QUrl &url, const QUrl &page)
{
    // Without its fragment, a jump within the page still equals the page's address and may load.
    const QUrl address = url.adjusted(QUrl::RemoveFragment);
    if (address == page)
        return Link::Page;
    if (address == page.resolved(QUrl(QStringLiteral("goFeedback"))))
        return Link::GoFeedback;
    if (address == page.resolved(QUrl(QStringLiteral("nonFeedback"))))
        return Link::NonFeedback;
    return Link::Refused;
}

void KXFeedback::orderFront(QObject *object)
{
    feedbackCheck_->setChecked(UserDefaults().boolean(QStringLiteral("Feedback"), false));
    stateObject_ = object;
    shownWithObject_ = object != nullptr;
    // page_ has to be set before the load, because the load itself comes back through
    // linkRequested and is allowed only when it matches page_.
    page_ = pageUrl();
    feedbackWeb_->load(page_);
    show();
    raise();
    activateWindow();
}

void KXFeedback::feedbackCheckAction()
{
    UserDefaults defaults;
    defaults.setBoolean(QStringLiteral("Feedback"), feedbackCheck_->isChecked());
    defaults.synchronize();
}

// Only the page itself is answered with true. The two action links do their work here and are then
// refused, since no file needs to load for them.
bool KXFeedback::linkRequested(const QUrl &url)
{
    switch (classify(url, page_)) {
    case Link::Page:
        return true;
    case Link::GoFeedback:
        urlOpener_(QUrl(localized("feedback")));
        hide();
        // The end comes 3000 ms after the browser was asked, while NonFeedback ends at once.
        // checkTerminate reads shownWithObject_ when the timer fires, so a window shown again for
        // an object in the meantime keeps the application running. The timer is tied to this
        // window and is dropped if it is destroyed.
        QTimer::singleShot(TerminateDelay, this, &KXFeedback::checkTerminate);
        return false;
    case Link::NonFeedback:
        hide();
        checkTerminate();
        return false;
    case Link::Refused:
        break;
    }
    return false;
}

void KXFeedback::checkTerminate()
{
    // A window shown for an object (the menu) never ends the application, even when that object
    // has gone since.
    if (!shownWithObject_ && terminator_)
        terminator_();
}

} // namespace jurnith
