// LawUserAnnotations: the page builder's view of one law's notes, bookmarks and markers in USER.db.
#include "LawUserAnnotations.h"

#include "db/LawUserDBSql.h"

#include <QDebug>

namespace jurnith {

namespace {

QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

} // namespace

LawUserAnnotations::LawUserAnnotations(LawUserDBSql *userSql, std::int64_t horeID)
{
    // A null database gives empty annotations without a warning and without marking them
    // incomplete. LawSelectionPages::page() relies on this for pages that carry none.
    if (!userSql)
        return;
    // The action stays in scope until the constructor ends, so all three reads run within it. If
    // it is refused, nothing is read.
    const LawUserDBSql::Action action = userSql->action();
    if (!action) {
        complete_ = false;
        qWarning().noquote() << QStringLiteral("USER.db: annotations of %1 not read").arg(horeID);
        return;
    }
    // The first note of an anchor is the one shown, as the note sheet shows it.
    const bool notes
        = userSql->readNotesOfLaw(horeID, [&](std::string_view anchor, std::string_view note) {
              const QString key = text(anchor);
              // An insert for a known key would replace its value, so without this test the last
              // note of an anchor would win.
              if (!notes_.contains(key))
                  notes_.insert(key, text(note));
          });
    const bool bookmarks = userSql->readBookmarksOfLaw(
        horeID, [&](std::string_view anchor) { bookmarks_.insert(text(anchor)); });
    const bool markers = userSql->readMarkersOfLaw(
        horeID, [&](std::string_view anchor, int colour, std::string_view marked, int occurrence) {
            // The first marker of an anchor creates its list, and later ones are appended in the
            // order they are read.
            markers_[text(anchor)].append({ colour, text(marked), occurrence });
        });
    // All three reads have run by now, even if an early one failed. What they delivered stays
    // available, and complete_ tells that it may not be everything.
    complete_ = notes && bookmarks && markers;
    if (!complete_)
        qWarning().noquote() << QStringLiteral("USER.db: annotations of %1 not read").arg(horeID);
}

// Holds no annotations but is marked incomplete, which sets it apart from a law that simply has
// none.
LawUserAnnotations LawUserAnnotations::notRead()
{
    LawUserAnnotations none;
    none.complete_ = false;
    return none;
}

std::optional<QString> LawUserAnnotations::note(QStringView anchor) const
{
    // A stored empty note is returned as an empty text, while an anchor without a note gives
    // nullopt.
    const auto it = notes_.constFind(anchor.toString());
    return it == notes_.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

bool LawUserAnnotations::hasBookmark(QStringView anchor) const
{
    return bookmarks_.contains(anchor.toString());
}

QList<LawPageMarker> LawUserAnnotations::markers(QStringView anchor) const
{
    // An unknown anchor gives an empty list and adds no entry.
    return markers_.value(anchor.toString());
}

} // namespace jurnith
