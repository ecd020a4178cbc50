// KXLawTateWindowController: the window that shows a law's vertical-writing copy.
#pragma once

#include <QString>
#include <QWidget>

class QWebEngineView;

namespace jurnith {

// A top-level window of its own, made with its viewer as parent so that it goes with the tab.
class KXLawTateWindowController : public QWidget
{
    Q_OBJECT

public:
    // The user default that keeps the frame of every vertical-writing window.
    static inline const QString FrameKey = QStringLiteral("TateWindowFrame");

    explicit KXLawTateWindowController(QWidget *viewer);
    ~KXLawTateWindowController() override;

    QWidget *tateWindow() { return this; }
    QWebEngineView *tateWebView() const { return tateWebView_; }

    // Loads the page file, titles the window, applies the saved frame and brings it to the front.
    void orderFront(const QString &path, const QString &title);
    // Reloads the page shown; nothing before the first showing.
    void reload();

signals:
    // A load of the page file ended.
    void pageLoaded(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void saveFrame();

    QWebEngineView *tateWebView_ = nullptr;
    QString path_;
};

} // namespace jurnith
