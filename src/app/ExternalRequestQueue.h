// ExternalRequestQueue: the requests of other applications, gathered for a moment so that a
// burst of them costs one keyword search and one opening per law.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

namespace jurnith {

class ExternalRequestQueue : public QObject
{
    Q_OBJECT

public:
    // How long the requests after a first one are gathered with it.
    static constexpr int GatherMilliseconds = 100;

    using TextHandler = std::function<void(const QString &text)>;
    // The links in the order their laws were first asked for.
    using LinkHandler = std::function<void(const QStringList &links)>;

    ExternalRequestQueue(TextHandler texts, LinkHandler links, QObject *parent = nullptr);

    // A keyword to search: of the texts gathered, the last one stands.
    void addText(const QString &text);
    // A link to a law (and revision): one opening per law, with the last link that named it.
    void addLink(std::int64_t horeID, std::int64_t revisionID, const QString &link);
    bool isPending() const { return timer_.isActive(); }

private:
    void flush();

    struct Link
    {
        std::int64_t horeID;
        std::int64_t revisionID;
        QString link;
    };
    TextHandler texts_;
    LinkHandler links_;
    QTimer timer_;
    std::optional<QString> text_;
    QList<Link> pendingLinks_;
};

} // namespace jurnith
