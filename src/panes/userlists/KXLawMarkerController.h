// KXLawMarkerController: markers written and read in the user database as the older marker
// store's operations; the operations the user database has no twin for do nothing.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace jurnith {

class LawUserDBSql;

// Every operation logs its name. Each answers what it really did: one that does nothing
// answers false or no text.
class KXLawMarkerController
{
public:
    using UserDatabase = std::function<LawUserDBSql *()>;

    // By default the user database is the application's, looked up at every call.
    KXLawMarkerController();
    explicit KXLawMarkerController(UserDatabase userDatabase);

    // Adds a marker: the location is its occurrence number, the time is cut to whole seconds;
    // the record id, caption and text are not kept.
    bool insertHoreID(std::int64_t horeID, std::int64_t recID, const QString &horeName,
                      const QString &titleNo, const QString &titleSub, const QString &anchor,
                      const QString &text, const QString &selText, double timeFloat, int markerNo,
                      int location);
    // The markers of a colour, LawUserDBSql::AllColours for all.
    int number(int markerNo);
    // The marker at a position under the colour filter; sequenceNo gets its occurrence number.
    // The record id, caption and time text are left as they are.
    bool itemAtSequence(int index, int filterMarkerNo, std::int64_t &sequenceNo,
                        std::int64_t &horeID, std::int64_t &recID, QString &horeName,
                        QString &titleNo, QString &titleSub, QString &anchor, QString &selText,
                        QString &timeText, int &markerNo);
    bool updateSequenceNo(std::int64_t sequenceNo, std::int64_t horeID, std::int64_t recID,
                          int markerNo, const QString &rgb, const QString &time);
    bool deleteSequence(int index);
    bool deleteAll();
    void moveItemAtFromSequence(int from, int to);
    void resetItemAtSequence();
    std::optional<QString> findItemHoreID(std::int64_t horeID, std::int64_t recID);
    void resetFindItem();

private:
    UserDatabase userDatabase_;
};

} // namespace jurnith
