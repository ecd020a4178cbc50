// The tables that turn the search options into search terms: law-type masks, era years, ranges.
#include "panes/common/SearchOptions.h"

#include "db/LawTypes.h"
#include "db/LawUserDBSql.h"
#include "platform/Localized.h"

#include <QComboBox>

#include <algorithm>

namespace jurnith {

// Turns the choices of a search form into what a search takes: a mask of law types, title words
// and a SearchRange. The popups carry their numbers as item data, so their texts can be localized
// without touching the values read back. searchRangeFor joins the range parts: tag 1 builds a
// category list from the given ids, while another tag collects law ids from the user database if
// one is passed.
std::uint32_t lawTypeMaskForTag(int tag)
{
    static constexpr std::uint32_t masks[] = {
        HoreType::All,
        HoreType::Kenpou | HoreType::Houritsu,
        HoreType::Seirei | HoreType::Tyokurei,
        HoreType::Fushourei,
        HoreType::Jyouyaku,
        HoreType::Kunrei,
        HoreType::Kokuji,
        HoreType::Sankousiryo,
    };
    if (tag < 0 || tag >= int(std::size(masks)))
        return 0;
    return masks[tag];
}

void fillLawTypePopup(QComboBox *popup)
{
    for (const LawTypeItem &item : kLawTypeItems)
        popup->addItem(localized(item.key), item.tag);
}

int selectedPopupTag(const QComboBox *popup)
{
    // With nothing selected the answer is 0, the tag that lawTypeMaskForTag maps to all types.
    return popup->currentIndex() < 0 ? 0 : popup->currentData().toInt();
}

void fillEraPopup(QComboBox *popup)
{
    // The order has to match the cases of eraYearCount: an era's number is its position here plus
    // one.
    static constexpr const char *keys[] = { "Meiji", "Taisho", "Showa", "Heisei", "Reiwa" };
    for (int era = 1; era <= int(std::size(keys)); ++era)
        popup->addItem(localized(keys[era - 1]), era);
    popup->setCurrentIndex(popup->count() - 1);
}

void fillEraYearPopup(QComboBox *popup, int era, const QDate &today)
{
    popup->clear();
    // An unknown era has a count of 0 and leaves the popup empty.
    const int count = eraYearCount(era, today);
    for (int year = 1; year <= count; ++year)
        popup->addItem(year == 1 ? localized("Gan") : QString::number(year), year);
}

int eraYearCount(int era, const QDate &today)
{
    switch (era) {
    case 1:
        return 45;
    case 2:
        return 15;
    case 3:
        return 64;
    case 4:
        return 31;
    // A day in 2025 gives 7 years; one in 2018 gives 0, raised to 2.
    case 5:
        // Reiwa 1 is 2019; before a date of the era the menu still offers its first years.
        return std::max(2, today.year() - 2018);
    default:
        return 0;
    }
}

std::vector<std::int32_t> categoryListForRange(const QList<qint64> &bunruiList,
                                               const QList<qint64> &jyouyakuList)
{
    std::vector<std::int32_t> list;
    // The leading -1 is there only with bunrui ids: {3, 5} and {9} give -1, 3, 5, 9, 0, but {9}
    // alone as jyouyaku gives 9, 0.
    if (!bunruiList.isEmpty())
        list.push_back(-1);
    // One place stays for the closing 0.
    auto append = [&list](const QList<qint64> &ids) {
        for (const qint64 id : ids) {
            // The -1 counts towards the capacity too. Ids that no longer fit are dropped, the
            // jyouyaku ones first as they are appended last.
            if (int(list.size()) >= CategoryListCapacity - 1)
                return;
            list.push_back(std::int32_t(id));
        }
    };
    append(bunruiList);
    append(jyouyakuList);
    list.push_back(0);
    return list;
}

std::optional<std::vector<std::int64_t>> myCategoryRangeLawIds(LawUserDBSql &userSql,
                                                               const std::atomic<bool> *keepWaiting)
{
    const LawUserDBSql::Action action
        = keepWaiting ? userSql.workerAction(*keepWaiting) : userSql.action();
    if (!action)
        return std::nullopt;
    // The folders are gathered completely and their statement cleared before the first folder's
    // laws are read, so the two readings never overlap.
    std::vector<std::string> folders;
    bool read = userSql.makeStateInfo();
    if (read) {
        std::string hierarchy;
        while (userSql.procStateInfo(hierarchy))
            folders.push_back(hierarchy);
    }
    userSql.clearStateInfo();

    std::vector<std::int64_t> ids;
    for (const std::string &folder : folders) {
        read = read && userSql.makeStateList(folder);
        if (read) {
            std::int64_t horeId = 0;
            while (userSql.procStateList(horeId))
                ids.push_back(horeId);
        }
        // Cleared before the break, so a failed makeStateList is tidied up as well.
        userSql.clearStateList();
        if (!read)
            break;
    }
    // One failed folder discards the ids of all: the caller gets nullopt, never a partial list. An
    // empty list means the reading succeeded and found no law.
    if (!read)
        return std::nullopt;
    // unique removes only neighbours, so the sort must come first: a law in two folders, as in 7,
    // 3, 7, ends up once in 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

SearchRange searchRangeFor(int rangeTag, const QList<qint64> &bunruiList,
                           const QList<qint64> &jyouyakuList, LawUserDBSql *userSql,
                           const std::atomic<bool> *keepWaiting)
{
    SearchRange range;
    if (rangeTag == 1) {
        range.categories = categoryListForRange(bunruiList, jyouyakuList);
        range.lawIds.push_back(0);
    } else {
        range.categories.push_back(0);
        if (userSql) {
            std::optional<std::vector<std::int64_t>> ids
                = myCategoryRangeLawIds(*userSql, keepWaiting);
            // Tells a failed reading from folders without laws, as neither adds an id to lawIds.
            range.failed = !ids;
            if (ids)
                range.lawIds = std::move(*ids);
        }
    }
    return range;
}

std::vector<std::string> titleWords(const QString &query, const QString &oneSpace)
{
    QString text = query;
    // Replacing an empty string would put a space between all the characters, splitting the query
    // into single letters.
    if (!oneSpace.isEmpty())
        text.replace(oneSpace, QStringLiteral(" "));
    std::vector<std::string> words;
    for (const QString &piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (int(words.size()) >= MaxTitleWords)
            break;
        words.push_back(piece.toStdString());
    }
    return words;
}

} // namespace jurnith
