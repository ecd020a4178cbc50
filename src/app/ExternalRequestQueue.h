// ExternalRequestQueue: the requests of other applications, gathered for a moment so that a
// burst of them costs one keyword search and a bounded number of openings.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace jurnith {

// The time the queue gathers by: a monotonic clock and one single-shot call. The application
// uses the event loop's timer; a test moves its own clock by hand.
class GatherClock
{
public:
    virtual ~GatherClock() = default;
    // Milliseconds since some fixed moment.
    virtual qint64 now() const = 0;
    // Calls the call once after the milliseconds, in place of any call still due.
    virtual void callAfter(qint64 milliseconds, std::function<void()> call) = 0;
    virtual void cancel() = 0;
};

// GatherClock on a QTimer of the queue's thread.
std::unique_ptr<GatherClock> makeEventLoopClock(QObject *context);

class ExternalRequestQueue : public QObject
{
    Q_OBJECT

public:
    // How long a quiet moment after the last request lasts before the gathered ones go.
    static constexpr int GatherMilliseconds = 100;
    // The longest a gathering lasts from its first request, so that a steady stream still runs.
    static constexpr int LongestGatherMilliseconds = 1000;
    // The most laws one gathering opens; the links to laws past them are left.
    static constexpr int MaxLinksPerBurst = 20;

    // What became of a text handed on: searched, or held back as a search runs (retryText hands
    // it on again).
    enum class TextTaken { Searched, Busy };
    using TextHandler = std::function<TextTaken(const QString &text)>;
    // The links in the order their laws were first asked for, and how many more laws the
    // gathering named that are not opened.
    using LinkHandler = std::function<void(const QStringList &links, int lawsLeft)>;

    ExternalRequestQueue(TextHandler texts, LinkHandler links, QObject *parent = nullptr);
    ExternalRequestQueue(TextHandler texts, LinkHandler links, std::unique_ptr<GatherClock> clock,
                         QObject *parent = nullptr);
    ~ExternalRequestQueue() override;

    // A keyword to search: of the texts gathered or held back, the last one stands. Each text
    // lengthens the gathering, up to its longest.
    void addText(const QString &text);
    // A link to a law (and revision): one opening per law, with the last link that named it.
    void addLink(std::int64_t horeID, std::int64_t revisionID, const QString &link);
    // The search or opening that held a text back has ended: the text is handed on again.
    void retryText();

    bool isPending() const;
    // The text that waits for the search that runs, if any.
    std::optional<QString> heldText() const;

private:
    void schedule(qint64 dueAt);
    void flush();
    void handOnText();

    struct Link
    {
        std::int64_t horeID;
        std::int64_t revisionID;
        QString link;
    };
    using LawKey = std::pair<std::int64_t, std::int64_t>;

    TextHandler texts_;
    LinkHandler links_;
    std::unique_ptr<GatherClock> clock_;
    // The start of the gathering, while one lasts.
    std::optional<qint64> firstAt_;
    std::optional<QString> text_;
    bool textHeld_ = false;
    QList<Link> pendingLinks_;
    QHash<LawKey, qsizetype> linkIndex_;
    QSet<LawKey> lawsLeft_;
};

} // namespace jurnith
