// KXLawMemoController: the older bookmark store behind an object of the list panes' family.
#include "panes/userlists/KXLawMemoController.h"

#include <string>

namespace jurnith {

namespace {

// Calls with Qt types become calls on one LawBookmarkSql, which the constructor creates and opens
// and the object owns. Texts go out through utf8 and whole rows come back through itemOf, while a
// false from a row or anchor read becomes an empty optional. The controller holds no reading
// position of its own, so the reset and clear operations just pass to the store.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The fields are filled by position and must follow the order of Item's declaration. Most are
// neighbouring strings, so swapping two would still compile and put, say, the subtitle where the
// title number belongs.
KXLawMemoController::Item itemOf(const LawBookmarkSql::Item &row)
{
    return { row.sequenceNo,
             row.horeId,
             row.recId,
             QString::fromStdString(row.nameFull),
             QString::fromStdString(row.titleNo),
             QString::fromStdString(row.titleSub),
             QString::fromStdString(row.anchor),
             QString::fromStdString(row.bookmarkText),
             row.bookmarkNo };
}

} // namespace

KXLawMemoController::KXLawMemoController(const QString &path)
    : memoSql_(std::make_unique<LawBookmarkSql>())
{
    // Nothing is reported from here if opening fails; callers learn it from isOpen. The store
    // object exists either way, which is why the other methods use the pointer without a test.
    memoSql_->initSQL(path.toStdString());
}

bool KXLawMemoController::insertHoreID(std::int64_t horeID, std::int64_t recID,
                                       const QString &horeName, const QString &noTitle,
                                       const QString &subTitle, const QString &anchor,
                                       const QString &text, int bookmarkNo)
{
    return memoSql_->insertItem(horeID, recID, utf8(horeName), utf8(noTitle), utf8(subTitle),
                                utf8(anchor), utf8(text), bookmarkNo);
}

bool KXLawMemoController::updateSequenceNo(std::int64_t sequenceNo, const QString &text,
                                           int bookmarkNo)
{
    return memoSql_->updateItemSequenceNo(sequenceNo, utf8(text), bookmarkNo);
}

bool KXLawMemoController::deleteSequence(int index)
{
    return memoSql_->deleteItemAtSequence(index);
}

// Takes the sequenceNo an Item carries, whereas deleteSequence takes a position in the list. Both
// are integers, so mixing them up compiles and can address a different row.
bool KXLawMemoController::deleteSequenceNo(std::int64_t sequenceNo)
{
    return memoSql_->deleteItemAtSequenceNo(sequenceNo);
}

bool KXLawMemoController::deleteAll()
{
    return memoSql_->deleteAll();
}

bool KXLawMemoController::moveItemAtFromSequence(int from, int to)
{
    return memoSql_->moveItemAtSequence(from, to);
}

int KXLawMemoController::number(int bookmarkNo)
{
    return memoSql_->number(bookmarkNo);
}

std::optional<KXLawMemoController::Item> KXLawMemoController::itemAtSequence(int index,
                                                                             int filterBookmarkNo)
{
    LawBookmarkSql::Item row;
    if (!memoSql_->itemAtSequence(index, filterBookmarkNo, row))
        return std::nullopt;
    return itemOf(row);
}

void KXLawMemoController::resetItemAtSequence()
{
    memoSql_->resetItemAtSequence();
}

// Gives just the kind; findItemAtHoreId takes the same law and anchor and gives the whole row.
int KXLawMemoController::findItemHoreID(std::int64_t horeID, const QString &anchor)
{
    return memoSql_->findItem(horeID, utf8(anchor));
}

std::optional<KXLawMemoController::Item>
KXLawMemoController::findItemAtHoreId(std::int64_t horeID, const QString &anchor)
{
    LawBookmarkSql::Item row;
    if (!memoSql_->findItemAtHoreIdAnchor(horeID, utf8(anchor), row))
        return std::nullopt;
    return itemOf(row);
}

void KXLawMemoController::resetFindItemAtHoreId()
{
    memoSql_->resetFindItemAtHoreIdAnchor();
}

// Chooses the law and record whose anchors procFindAnchor then hands out one per call, so it has
// to come first.
bool KXLawMemoController::makeFindAnchor(std::int64_t horeID, std::int64_t recID)
{
    return memoSql_->makeFindAnchor(horeID, recID);
}

std::optional<QString> KXLawMemoController::procFindAnchor()
{
    std::string anchor;
    // The empty optional marks the end, not an empty string: a loop should test whether there is a
    // value, or an empty anchor would stop it early.
    if (!memoSql_->procFindAnchor(anchor))
        return std::nullopt;
    return QString::fromStdString(anchor);
}

void KXLawMemoController::clearFindAnchor()
{
    memoSql_->clearFindAnchor();
}

} // namespace jurnith
