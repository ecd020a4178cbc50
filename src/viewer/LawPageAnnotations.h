// LawPageAnnotations: the user's notes, bookmarks and markers of one law, as the page builder asks.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace jurnith {

// One stored marker of an anchor: its colour, the marked text and how many occurrences of that
// text come before the marked one after the anchor.
struct LawPageMarker
{
    int colour = 0;
    QString text;
    int occurrence = 0;
};

class LawPageAnnotations
{
public:
    virtual ~LawPageAnnotations() = default;
    virtual std::optional<QString> note(QStringView anchor) const = 0;
    virtual bool hasBookmark(QStringView anchor) const = 0;
    virtual QList<LawPageMarker> markers(QStringView anchor) const = 0;
};

} // namespace jurnith
