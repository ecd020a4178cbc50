// KXFeedback: the feedback window: the installed feedback page, whose two links it acts on.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QCheckBox;
class QWebEngineView;

namespace jurnith {

class KXFeedback : public QWidget
{
    Q_OBJECT

public:
    // What an address the page starts to load means.
    enum class Link {
        Page, // the feedback page itself: it loads
        GoFeedback, // "goFeedback": the maker's feedback page in the browser
        NonFeedback, // "nonFeedback": the window just goes
        Refused, // anything else: it never loads in the application's view
    };
    static constexpr int TerminateDelay = 3000;

    explicit KXFeedback(QWidget *parent = nullptr);
    ~KXFeedback() override;

    // Only the two exact link addresses beside the page count; no text a link merely contains.
    static Link classify(const QUrl &url, const QUrl &page);
    // The installed page of the user's language.
    static QUrl pageUrl();

    QWebEngineView *feedbackWeb() const { return feedbackWeb_; }
    QCheckBox *feedbackCheck() const { return feedbackCheck_; }
    QObject *stateObject() const { return stateObject_; }

    // How addresses are opened in the browser and how the application ends; tests record them.
    void setUrlOpener(std::function<void(const QUrl &)> opener) { urlOpener_ = std::move(opener); }
    void setTerminator(std::function<void()> terminator) { terminator_ = std::move(terminator); }

    // Shows the window for an object (the menu item); without one, the links end the
    // application.
    void orderFront(QObject *object);
    void feedbackCheckAction();
    // The page started to load an address: acts on it; answers whether it may load.
    bool linkRequested(const QUrl &url);
    void checkTerminate();

private:
    QWebEngineView *feedbackWeb_ = nullptr;
    QCheckBox *feedbackCheck_ = nullptr;
    QPointer<QObject> stateObject_;
    bool shownWithObject_ = false;
    QUrl page_;
    std::function<void(const QUrl &)> urlOpener_;
    std::function<void()> terminator_;
};

} // namespace jurnith
