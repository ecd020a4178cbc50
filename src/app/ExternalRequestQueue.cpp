// ExternalRequestQueue: the requests of other applications, gathered for a moment so that a
// burst of them costs one keyword search and a bounded number of openings.
#include "ExternalRequestQueue.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace jurnith {

namespace {

class EventLoopClock final : public GatherClock
{
public:
    explicit EventLoopClock(QObject *context)
    {
        elapsed_.start();
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        // The timer is the clock's, the clock the queue's: the call goes with the queue.
        QObject::connect(&timer_, &QTimer::timeout, context, [this] {
            if (std::function<void()> call = std::exchange(call_, {}))
                call();
        });
    }
    qint64 now() const override { return elapsed_.elapsed(); }
    void callAfter(qint64 milliseconds, std::function<void()> call) override
    {
        call_ = std::move(call);
        timer_.start(int(std::clamp<qint64>(milliseconds, 0, 60'000)));
    }
    void cancel() override
    {
        timer_.stop();
        call_ = {};
    }

private:
    QElapsedTimer elapsed_;
    QTimer timer_;
    std::function<void()> call_;
};

} // namespace

std::unique_ptr<GatherClock> makeEventLoopClock(QObject *context)
{
    return std::make_unique<EventLoopClock>(context);
}

ExternalRequestQueue::ExternalRequestQueue(TextHandler texts, LinkHandler links, QObject *parent)
    : ExternalRequestQueue(std::move(texts), std::move(links), nullptr, parent)
{
}

ExternalRequestQueue::ExternalRequestQueue(TextHandler texts, LinkHandler links,
                                           std::unique_ptr<GatherClock> clock, QObject *parent)
    : QObject(parent)
    , texts_(std::move(texts))
    , links_(std::move(links))
    , clock_(clock ? std::move(clock) : makeEventLoopClock(this))
{
}

ExternalRequestQueue::~ExternalRequestQueue()
{
    clock_->cancel();
}

bool ExternalRequestQueue::isPending() const
{
    return firstAt_.has_value();
}

std::optional<QString> ExternalRequestQueue::heldText() const
{
    return textHeld_ ? text_ : std::nullopt;
}

void ExternalRequestQueue::addText(const QString &text)
{
    text_ = text;
    const qint64 now = clock_->now();
    if (!firstAt_)
        firstAt_ = now;
    // Each text waits for a quiet moment after it, but the gathering does not outlast its
    // longest: a steady stream is still served.
    schedule(std::min(now + GatherMilliseconds, *firstAt_ + LongestGatherMilliseconds));
}

void ExternalRequestQueue::addLink(std::int64_t horeID, std::int64_t revisionID,
                                   const QString &link)
{
    const LawKey law { horeID, revisionID };
    if (const auto kept = linkIndex_.constFind(law); kept != linkIndex_.cend())
        pendingLinks_[*kept].link = link;
    else if (pendingLinks_.size() < MaxLinksPerBurst) {
        linkIndex_.insert(law, pendingLinks_.size());
        pendingLinks_.append({ horeID, revisionID, link });
    } else
        lawsLeft_.insert(law);
    // Links do not lengthen a gathering: they only start one.
    if (!firstAt_) {
        firstAt_ = clock_->now();
        schedule(*firstAt_ + GatherMilliseconds);
    }
}

void ExternalRequestQueue::retryText()
{
    // A text of a gathering goes when the gathering ends.
    if (textHeld_ && !firstAt_)
        handOnText();
}

void ExternalRequestQueue::schedule(qint64 dueAt)
{
    clock_->callAfter(std::max<qint64>(0, dueAt - clock_->now()), [this] { flush(); });
}

void ExternalRequestQueue::flush()
{
    firstAt_.reset();
    const QList<Link> links = std::exchange(pendingLinks_, {});
    const int left = int(lawsLeft_.size());
    linkIndex_.clear();
    lawsLeft_.clear();
    if (!links.isEmpty() && links_) {
        QStringList texts;
        texts.reserve(links.size());
        for (const Link &link : links)
            texts.append(link.link);
        links_(texts, left);
    }
    // The search comes last, so the window ends in the keyword mode the text asked for.
    if (text_)
        handOnText();
}

void ExternalRequestQueue::handOnText()
{
    if (!texts_) {
        text_.reset();
        textHeld_ = false;
        return;
    }
    const TextTaken taken = texts_(*text_);
    textHeld_ = taken == TextTaken::Busy;
    if (!textHeld_)
        text_.reset();
}

} // namespace jurnith
