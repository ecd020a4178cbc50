// ExternalRequestQueue: the requests of other applications, gathered for a moment so that a
// burst of them costs one keyword search and one opening per law.
#include "ExternalRequestQueue.h"

#include <algorithm>

namespace jurnith {

ExternalRequestQueue::ExternalRequestQueue(TextHandler texts, LinkHandler links, QObject *parent)
    : QObject(parent)
    , texts_(std::move(texts))
    , links_(std::move(links))
{
    timer_.setSingleShot(true);
    timer_.setInterval(GatherMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &ExternalRequestQueue::flush);
}

void ExternalRequestQueue::addText(const QString &text)
{
    text_ = text;
    // Not restarted by later requests: a steady stream is still served.
    if (!timer_.isActive())
        timer_.start();
}

void ExternalRequestQueue::addLink(std::int64_t horeID, std::int64_t revisionID,
                                   const QString &link)
{
    auto same = std::find_if(pendingLinks_.begin(), pendingLinks_.end(), [&](const Link &pending) {
        return pending.horeID == horeID && pending.revisionID == revisionID;
    });
    if (same != pendingLinks_.end())
        same->link = link;
    else
        pendingLinks_.append({ horeID, revisionID, link });
    if (!timer_.isActive())
        timer_.start();
}

void ExternalRequestQueue::flush()
{
    const QList<Link> links = std::exchange(pendingLinks_, {});
    const std::optional<QString> text = std::exchange(text_, std::nullopt);
    if (!links.isEmpty() && links_) {
        QStringList texts;
        texts.reserve(links.size());
        for (const Link &link : links)
            texts.append(link.link);
        links_(texts);
    }
    // The search comes last, so the window ends in the keyword mode the text asked for.
    if (text && texts_)
        texts_(*text);
}

} // namespace jurnith
