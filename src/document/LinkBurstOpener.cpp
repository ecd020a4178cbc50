// LinkBurstOpener: opens the links another application asked for one per event-loop turn, so
// that a burst of them never holds the window still for the whole burst.
#include "document/LinkBurstOpener.h"

namespace jurnith {

LinkBurstOpener::LinkBurstOpener(Open open, QObject *parent)
    : QObject(parent)
    , open_(std::move(open))
{
    // A zero interval: the next link goes once the events that came meanwhile are handled.
    turn_.setSingleShot(true);
    turn_.setInterval(0);
    connect(&turn_, &QTimer::timeout, this, &LinkBurstOpener::openNext);
}

void LinkBurstOpener::open(const QStringList &links)
{
    if (links.isEmpty())
        return;
    waiting_.append(links);
    if (!turn_.isActive())
        turn_.start();
}

void LinkBurstOpener::openNext()
{
    if (waiting_.isEmpty())
        return;
    const QString link = waiting_.takeFirst();
    if (open_)
        open_(link);
    if (waiting_.isEmpty())
        emit finished();
    else
        turn_.start();
}

} // namespace jurnith
