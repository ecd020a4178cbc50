// KXLawElectronicDictionaryController: hands a selected text to the dictionary application.
#pragma once

#include "platform/DistributedNotificationCenter.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QDBusServiceWatcher;

namespace jurnith {

// The text goes out as "<prefix>.GlossenBrowser.text" at once when the dictionary owns its bus
// name; otherwise the dictionary is launched and the text waits, on timers, for the name to
// appear, for a limited time. Nothing here blocks the main thread.
class KXLawElectronicDictionaryController : public QObject
{
    Q_OBJECT

public:
    // Starts the dictionary application named by the localized "GlossenBrowser"; false when it
    // could not be started.
    using Launcher = std::function<bool(const QString &application)>;

    static constexpr int DefaultWaitLimit = 30000; // ms until a waiting text is dropped
    // The dictionary may own its name a moment before it listens.
    static constexpr int DefaultSettleDelay = 500; // ms

    KXLawElectronicDictionaryController(const QString &makerPrefix, QDBusConnection connection,
                                        QObject *parent = nullptr);

    // The hand-off of this process, on the session bus with the maker prefix of the settings.
    static KXLawElectronicDictionaryController &shared();
    static void referenceGlossenBrowser(const QString &text) { shared().reference(text); }
    // The dictionary's name on the bus.
    static QString serviceName(const QString &makerPrefix);

    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void setWaitLimit(int milliseconds) { waitLimit_ = milliseconds; }
    void setSettleDelay(int milliseconds) { settleDelay_ = milliseconds; }

    // Hands the text over; a text that waits is replaced.
    void reference(const QString &text);
    // The text waiting for the dictionary, none when nothing waits.
    const std::optional<QString> &catchString() const { return catchString_; }

signals:
    // The text was posted to the dictionary.
    void sent(const QString &text);

private:
    void answered(const QString &text, bool running);
    void nameAppeared();
    void sendWaiting();
    void send(const QString &text);
    void dropWaiting();

    DistributedNotificationCenter center_;
    QDBusConnection connection_;
    QString serviceName_;
    QDBusServiceWatcher *watcher_ = nullptr;
    Launcher launcher_;
    int waitLimit_ = DefaultWaitLimit;
    int settleDelay_ = DefaultSettleDelay;
    QTimer limitTimer_;
    QTimer settleTimer_;
    std::optional<QString> catchString_;
    // The dictionary was started for the waiting text.
    bool launched_ = false;
};

} // namespace jurnith
