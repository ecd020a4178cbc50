// The tables that turn the search options into search terms: law-type masks, era years, ranges.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QComboBox;

namespace jurnith {

class LawUserDBSql;

// The HORE_TYPE mask of a law-type popup tag; 0 (no search) for tags outside 0 to 7.
std::uint32_t lawTypeMaskForTag(int tag);

// The items of a law-type popup: tag and title key.
struct LawTypeItem
{
    int tag;
    const char *key;
};
inline constexpr LawTypeItem kLawTypeItems[] = {
    { 0, "TypeAll" },  { 1, "TypeHouritsu" }, { 2, "TypeSeirei" }, { 3, "Fushourei" },
    { 4, "Jyouyaku" }, { 5, "Kunrei" },       { 6, "Kokuji" },     { 7, "Sankousiryo" },
};

// Fills a law-type popup with its items, tags 0 to 7, in the order of their masks.
void fillLawTypePopup(QComboBox *popup);
// The selected item's tag of a popup; 0 when nothing is selected.
int selectedPopupTag(const QComboBox *popup);

// Fills an era popup with the eras 1 to 5 (tags), the current era selected.
void fillEraPopup(QComboBox *popup);
// Makes the year menu of an era: 1 (titled "Gan") to its year count, each tagged with its year;
// empty for an era outside 1 to 5.
void fillEraYearPopup(QComboBox *popup, int era, const QDate &today = QDate::currentDate());

// The number of years an era's year menu offers. The current era runs to its year of today.
int eraYearCount(int era, const QDate &today = QDate::currentDate());

// The category list of the classification range: -1 first when the domestic list is not empty,
// the domestic ids, the treaty ids, and a closing 0; at most CategoryListCapacity entries, ids
// beyond that are left out.
inline constexpr int CategoryListCapacity = 100;
std::vector<std::int32_t> categoryListForRange(const QList<qint64> &bunruiList,
                                               const QList<qint64> &jyouyakuList);

// The law ids of the flagged my-category folders, without duplicates, ascending; nothing when
// they could not be read to their end. The listing is one action of the user database: its guard
// (which another thread may hold) and the file's lock (which another program may hold) are waited
// for within the action's deadline, and with a flag only while the flag stays set.
std::optional<std::vector<std::int64_t>>
myCategoryRangeLawIds(LawUserDBSql &userSql, const std::atomic<bool> *keepWaiting = nullptr);

// What a search covers: the classification range (rangeTag 1) gives its category list and the
// single law id 0 (all laws of the range); the my-category range gives the law ids of the flagged
// folders (none without a user database) and an empty category list. A my-category range that
// could not be read is failed, with no ids: the search fails rather than finding nothing.
struct SearchRange
{
    std::vector<std::int32_t> categories;
    std::vector<std::int64_t> lawIds;
    bool failed = false;
};
SearchRange searchRangeFor(int rangeTag, const QList<qint64> &bunruiList,
                           const QList<qint64> &jyouyakuList, LawUserDBSql *userSql,
                           const std::atomic<bool> *keepWaiting = nullptr);

// The words of a title query: the localized full-width space counts as a space, empty pieces are
// skipped, and at most MaxTitleWords are taken.
inline constexpr int MaxTitleWords = 9;
std::vector<std::string> titleWords(const QString &query, const QString &oneSpace);

} // namespace jurnith
