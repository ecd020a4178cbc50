// LinkBurstOpener: opens the links another application asked for one per event-loop turn, so
// that a burst of them never holds the window still for the whole burst.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace jurnith {

class LinkBurstOpener : public QObject
{
    Q_OBJECT

public:
    using Open = std::function<void(const QString &link)>;
    explicit LinkBurstOpener(Open open, QObject *parent = nullptr);

    // Queues the links after the ones still waiting.
    void open(const QStringList &links);
    bool isOpening() const { return !waiting_.isEmpty(); }
    qsizetype waitingCount() const { return waiting_.size(); }

signals:
    // The last queued link was opened.
    void finished();

private:
    void openNext();

    Open open_;
    QStringList waiting_;
    QTimer turn_;
};

} // namespace jurnith
