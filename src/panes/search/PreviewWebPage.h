// PreviewWebPage: the web page of a pane's preview or index; it hands on the addresses it refuses.
#pragma once

#include "platform/KXLawWebPage.h"

namespace jurnith {

class PreviewWebPage : public KXLawWebPage
{
    Q_OBJECT

public:
    explicit PreviewWebPage(QObject *parent = nullptr);

signals:
    // A refused address with its percent escapes decoded (UTF-8), from the event loop.
    void addressRefused(const QString &address);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

} // namespace jurnith
