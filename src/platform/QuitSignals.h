// Turns the termination requests of the system (SIGTERM, SIGINT) into a signal of the event loop,
// so that they quit through the application's own quit path and nothing unsaved is lost.
#pragma once

#include <QObject>

#include <array>
#include <csignal>
#include <memory>

class QSocketNotifier;

namespace jurnith {

// One instance at a time: the process's signal handlers can only reach one. While it lives,
// SIGTERM and SIGINT no longer end the process; each emits quitRequested on the thread the
// object lives in. The destructor puts the earlier handlers back.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

    // Whether the handlers are in place (false for a second instance or when the system refused).
    bool isInstalled() const { return installed_; }

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    static constexpr std::array<int, 2> Handled = { SIGTERM, SIGINT };
    std::array<int, 2> pipe_ = { -1, -1 };
    std::array<struct sigaction, 2> previous_ {};
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};

} // namespace jurnith
