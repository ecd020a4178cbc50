// The two-line name cell of a result row: the law's name, then its publication text in grey.
#include "panes/common/LawNameCell.h"

#include "db/LawAbbrSql.h"
#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"

namespace jurnith {

namespace {

// Builds the two text runs of a name cell from the row's own values, falling back to locked
// database lookups for what the row lacks. Name lookups go from abbreviation to the in-force name,
// then the not-yet-in-force and the repealed one; the first non-empty answer wins. The list that
// answered sets the state, which later picks the matching publication text and the mark. A name
// carried by the row leaves the state at InForce, so no mark is added.
enum class LawState { InForce, NotYetInForce, Repealed };

// A null result becomes an empty string, so the isEmpty() tests in lawNameCell can treat "not
// found" and "empty" alike.
QString fromLookup(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Strips breaks at both ends only; those inside stay. For "\nabc\n", begin stops at 1 and end at
// 4, giving mid(1, 3) = "abc". Text made of breaks alone ends with begin == end and gives an empty
// string.
QString trimLineBreaks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto isBreak = [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028); };
    while (begin < end && isBreak(text.at(begin)))
        ++begin;
    while (end > begin && isBreak(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QColor lawNameCellSecondLineColor()
{
    return QColor(Qt::darkGray);
}

TextRunList lawNameCell(const QVariantMap &row, LawSql *tellLawSql, LawStateMark mark)
{
    const qint64 horeId = row.value(HORE_ID).toLongLong();
    LawState state = LawState::InForce;
    QString name = row.value(HORE_NAME).toString();
    if (name.isEmpty() && tellLawSql) {
        auto lock = tellLawSql->guard();
        if (gAbbrName) {
            // Without an abbreviation store every law has the choice 1.
            LawAbbrSql *abbrSql
                = AppServices::current() ? AppServices::current()->abbrSql() : nullptr;
            const int choice = abbrSql ? abbrSql->abbrSelect(horeId) : 1;
            // Any other choice leaves the name empty, so the full name below is used.
            if (choice >= 1 && choice <= 7)
                name = fromLookup(tellLawSql->horeIDtoAbbrevName(horeId, choice));
        }
        if (name.isEmpty())
            name = fromLookup(tellLawSql->horeIDtoName(horeId));
        if (name.isEmpty()) {
            name = fromLookup(tellLawSql->misekoHoreIDtoName(horeId));
            if (!name.isEmpty())
                state = LawState::NotYetInForce;
        }
        if (name.isEmpty()) {
            name = fromLookup(tellLawSql->haishiHoreIDtoName(horeId));
            if (!name.isEmpty())
                state = LawState::Repealed;
        }
    }
    QString description;
    // Tests for the key, not its text: a row carrying an empty description keeps it and causes no
    // lookup.
    if (row.contains(PUB_DESC)) {
        description = row.value(PUB_DESC).toString();
    } else if (tellLawSql) {
        auto lock = tellLawSql->guard();
        if (state == LawState::Repealed)
            description = fromLookup(tellLawSql->haishiHoreIDtoPubDesc(horeId));
        else if (state == LawState::NotYetInForce)
            description = fromLookup(tellLawSql->misekoHoreIDtoPubDesc(horeId));
        else
            description = fromLookup(tellLawSql->horeIDtoPubDesc(horeId));
    }
    QString prefix;
    if (mark == LawStateMark::Shown && state == LawState::NotYetInForce)
        prefix = QStringLiteral("M");
    else if (mark == LawStateMark::Shown && state == LawState::Repealed)
        prefix = QStringLiteral("H");
    // The line break opens the second run, so joining both runs still gives two lines.
    return {
        TextRun { prefix + name, {} },
        TextRun { QStringLiteral("\n") + localized("HidariKakko") + trimLineBreaks(description)
                      + localized("MigiKakko"),
                  lawNameCellSecondLineColor() },
    };
}

} // namespace jurnith
