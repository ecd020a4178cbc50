// KXLawMarkerController: markers written and read in the user database as the older marker
// store's operations; the operations the user database has no twin for do nothing.
#include "panes/userlists/KXLawMarkerController.h"

#include "db/LawUserDBSql.h"
#include "services/AppServices.h"

#include <QtDebug>

#include <cmath>
#include <optional>
#include <string>

namespace jurnith {

namespace {

// Each operation that needs the database fetches it anew through the stored function and copes
// with getting none, converting between Qt strings and std::string on the way. Only insertHoreID,
// number and itemAtSequence reach the database; the others log their name and answer false, no
// text or nothing. Apart from that function the object keeps no state, so its operations can be
// called in any order.
void logOperation(const char *name)
{
    qInfo().noquote() << name;
}

} // namespace

// The lambda asks for the services at each call, not once here, so the controller may be made
// before they exist; while there are none it yields null, and the operations answer false or 0.
KXLawMarkerController::KXLawMarkerController()
    : KXLawMarkerController(
        [] { return AppServices::current() ? AppServices::current()->userSql() : nullptr; })
{
}

// The function must be callable: an empty one would throw std::bad_function_call at the first
// operation that needs the database.
KXLawMarkerController::KXLawMarkerController(UserDatabase userDatabase)
    : userDatabase_(std::move(userDatabase))
{
}

bool KXLawMarkerController::insertHoreID(std::int64_t horeID, std::int64_t, const QString &horeName,
                                         const QString &titleNo, const QString &,
                                         const QString &anchor, const QString &,
                                         const QString &selText, double timeFloat, int markerNo,
                                         int location)
{
    LawUserDBSql *sql = userDatabase_();
    // One action of the user database: a file another program holds is given up at its deadline.
    const std::optional<LawUserDBSql::Action> action
        = sql ? std::optional<LawUserDBSql::Action>(std::in_place, *sql, sql->actionDeadline())
              : std::nullopt;
    // The order of the tests matters. The action is empty when there is no database, so sql is not
    // dereferenced then, and the finite test keeps NaN and infinity from the integer cast, which
    // would be undefined for them. Truncation goes towards zero: 12.9 is stored as 12 and -12.9 as
    // -12. The action lives until the function returns, so the write happens inside it.
    const bool stored = action && action->held() && std::isfinite(timeFloat)
        && sql->appendToMarker(horeID, horeName.toStdString(), titleNo.toStdString(),
                               anchor.toStdString(), markerNo, selText.toStdString(), location,
                               std::int64_t(std::trunc(timeFloat)));
    logOperation("insertHoreID");
    return stored;
}

int KXLawMarkerController::number(int markerNo)
{
    logOperation("number");
    LawUserDBSql *sql = userDatabase_();
    // Without a database the answer is 0 too, so 0 alone does not prove that the colour has no
    // markers.
    return sql ? sql->countOfMarker(markerNo) : 0;
}

bool KXLawMarkerController::itemAtSequence(int index, int filterMarkerNo, std::int64_t &sequenceNo,
                                           std::int64_t &horeID, std::int64_t &, QString &horeName,
                                           QString &titleNo, QString &, QString &anchor,
                                           QString &selText, QString &, int &markerNo)
{
    logOperation("itemAtSequence");
    LawUserDBSql *sql = userDatabase_();
    // The row is read into locals and copied out only after success, so on false the caller's
    // arguments keep their values.
    std::int64_t horeId = 0;
    std::string name;
    std::string title;
    std::string anchorText;
    int marker = 0;
    std::string text;
    int occurrence = 0;
    int order = 0;
    if (!sql
        || !sql->itemAtIndexFromMarker(index, filterMarkerNo, horeId, name, title, anchorText,
                                       marker, text, occurrence, order))
        return false;
    horeID = horeId;
    horeName = QString::fromStdString(name);
    titleNo = QString::fromStdString(title);
    anchor = QString::fromStdString(anchorText);
    markerNo = marker;
    selText = QString::fromStdString(text);
    // This is the number insertHoreID took as its location, not a row identity; the order read
    // beside it is dropped.
    sequenceNo = occurrence;
    return true;
}

bool KXLawMarkerController::updateSequenceNo(std::int64_t, std::int64_t, std::int64_t, int,
                                             const QString &, const QString &)
{
    logOperation("updateSequenceNo");
    return false;
}

// The index is not looked at: the answer is false for a valid position as well.
bool KXLawMarkerController::deleteSequence(int)
{
    logOperation("deleteSequence");
    return false;
}

bool KXLawMarkerController::deleteAll()
{
    logOperation("deleteAll");
    return false;
}

void KXLawMarkerController::moveItemAtFromSequence(int, int)
{
    logOperation("moveItemAtFromSequence");
}

void KXLawMarkerController::resetItemAtSequence()
{
    logOperation("resetItemAtSequence");
}

// Empty for every pair of ids, so a caller cannot conclude from it that a law has no marker.
std::optional<QString> KXLawMarkerController::findItemHoreID(std::int64_t, std::int64_t)
{
    logOperation("findItemHoreID");
    return std::nullopt;
}

void KXLawMarkerController::resetFindItem()
{
    logOperation("resetFindItem");
}

} // namespace jurnith
