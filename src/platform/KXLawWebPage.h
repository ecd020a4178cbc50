// KXLawWebPage: the web page of a law tab; it answers the page's internal links itself.
#pragma once

#include "LawLinkRequest.h"

#include <QWebEnginePage>

#include <functional>
#include <memory>

class QWebEngineView;

namespace jurnith {

class KXLawWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit KXLawWebPage(QObject *parent = nullptr);
    ~KXLawWebPage() override;

    // Runs a script; its result reaches done only while context lives and the page is not
    // being destroyed. A page destroyed with scripts outstanding answers each of them with an
    // empty result from its destructor: those never reach done.
    void runScript(const QString &source, const QObject *context,
                   std::function<void(const QVariant &)> done);

    // The loads a law tab accepts: its own page file and reloads of it; every other address is
    // refused, and addresses of the internal schemes are reported through linkRequested.
    static bool acceptsLoad(const QUrl &url, NavigationType type, bool isMainFrame);

signals:
    // Delivered after the refused load, from the event loop, so a handler may open sheets or
    // tabs freely.
    void linkRequested(const jurnith::LawLinkRequest &request);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    // Cleared when the page starts to go; the outstanding results check it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Deletes a web view with its pages, first thing in its owner's destructor: the signals they
// send while they go (the end of a load cut short) and the script results they still owe then
// reach none of the owner's members, all of which are still whole.
void deleteWebView(QWebEngineView *view);

} // namespace jurnith
