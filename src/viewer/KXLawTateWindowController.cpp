// KXLawTateWindowController: the window that shows a law's vertical-writing copy.
#include "KXLawTateWindowController.h"

#include "platform/KXLawWebPage.h"

#include "platform/UserDefaults.h"
#include "platform/SavedFrame.h"

#include <QCloseEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace jurnith {

// Shows one local page file in a web view that fills a top-level window. orderFront starts the
// load, which ends later in pageLoaded, and remembers the path that reload checks. The frame is
// stored under a single key, so the window saved last decides where the next one opens.
KXLawTateWindowController::KXLawTateWindowController(QWidget *viewer)
    : QWidget(viewer, Qt::Window)
{
    setObjectName(QStringLiteral("KXLawTateWindow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tateWebView_ = new QWebEngineView(this);
    // The copy's links lead nowhere here: every navigation but its own file is refused.
    tateWebView_->setPage(new KXLawWebPage(tateWebView_));
    layout->addWidget(tateWebView_);
    connect(tateWebView_, &QWebEngineView::loadFinished, this,
            &KXLawTateWindowController::pageLoaded);
    resize(720, 560);
}

KXLawTateWindowController::~KXLawTateWindowController()
{
    // A tab closed with its window open closes the window too.
    if (isVisible())
        saveFrame();
    // A load cut short ends while the view goes; the window is whole until it has gone.
    deleteWebView(tateWebView_);
}

void KXLawTateWindowController::orderFront(const QString &path, const QString &title)
{
    path_ = path;
    tateWebView_->setUrl(QUrl::fromLocalFile(path));
    setWindowTitle(title);
    UserDefaults defaults;
    // With no stored frame, or one that restore turns down, the window keeps its current geometry,
    // at first 720 by 560.
    if (defaults.contains(FrameKey)) {
        if (const auto frame = SavedFrame::restore(defaults.string(FrameKey),
                                                   SavedFrame::availableScreens(), minimumSize()))
            setGeometry(*frame);
    }
    show();
    raise();
    activateWindow();
}

void KXLawTateWindowController::reload()
{
    if (path_.isEmpty())
        return;
    // The path stays the same when the file is rewritten, so the cache is passed over to show the
    // new content.
    tateWebView_->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

void KXLawTateWindowController::closeEvent(QCloseEvent *event)
{
    saveFrame();
    event->accept();
}

void KXLawTateWindowController::saveFrame()
{
    UserDefaults defaults;
    defaults.setString(FrameKey, SavedFrame::toString(geometry()));
    defaults.synchronize();
}

} // namespace jurnith
