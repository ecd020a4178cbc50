// KXLawWebPage: the web page of a law tab; it answers the page's internal links itself.
#pragma once

#include "LawLinkRequest.h"

#include <QWebEnginePage>

namespace jurnith {

class KXLawWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit KXLawWebPage(QObject *parent = nullptr);

    // The loads a law tab accepts: its own page file and reloads of it; every other address is
    // refused, and addresses of the internal schemes are reported through linkRequested.
    static bool acceptsLoad(const QUrl &url, NavigationType type, bool isMainFrame);

signals:
    // Delivered after the refused load, from the event loop, so a handler may open sheets or
    // tabs freely.
    void linkRequested(const jurnith::LawLinkRequest &request);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

} // namespace jurnith
