// TextRun: a piece of cell text with its colour; a cell of runs is drawn by RunPaintingDelegate.
#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace jurnith {

struct TextRun
{
    QString text;
    // Invalid: the table's text colour.
    QColor color;

    friend bool operator==(const TextRun &, const TextRun &) = default;
};

using TextRunList = QList<TextRun>;

// The item-data role under which a cell offers its runs.
inline constexpr int TextRunsRole = Qt::UserRole + 40;

// The plain text of the runs.
QString plainTextOfRuns(const TextRunList &runs);

// A cell of runs for a role: the runs (TextRunsRole), their plain text (Qt::DisplayRole), or
// nothing for other roles, which never make the runs.
template<class MakeRuns> QVariant runsCell(int role, MakeRuns makeRuns)
{
    if (role != TextRunsRole && role != Qt::DisplayRole)
        return {};
    const TextRunList runs = makeRuns();
    if (role == Qt::DisplayRole)
        return plainTextOfRuns(runs);
    return QVariant::fromValue(runs);
}

} // namespace jurnith

Q_DECLARE_METATYPE(jurnith::TextRunList)
