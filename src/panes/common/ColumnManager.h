// ColumnManager: the column objects of a result table, their layout, saved layouts and indicators.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace jurnith {

// One column object of a result table. A hidden column keeps its object and its width.
struct ResultColumn
{
    QString identifier;
    QString title;
    double width = 0;
    // The header indicator: 0 none, ColumnState::Descending or ColumnState::Ascending.
    int indicator = 0;
};

// Column-set bits given by the document window.
namespace ColumnBit {
constexpr quint32 Type = 0x1;
constexpr quint32 Name = 0x2;
constexpr quint32 PubDate = 0x4;
constexpr quint32 LastDate = 0x8;
constexpr quint32 TitleNo = 0x10;
constexpr quint32 Note = 0x20;
constexpr quint32 Mark = 0x40;
constexpr quint32 Memo = 0x80;
constexpr quint32 HistDate = 0x100;
constexpr quint32 Color = 0x200;
constexpr quint32 HaishiType = 0x400;
constexpr quint32 HaishiDate = 0x800;
} // namespace ColumnBit

// Holds the columns a pane may show and the ones its table shows, left to right. The model and
// the header of the table follow it through columnsChanged().
class ColumnManager : public QObject
{
    Q_OBJECT

public:
    static constexpr double NameColumnLayoutWidth = 200;
    static constexpr double CheckColumnLayoutWidth = 20;
    // No table is wider (in points) on any screen; a saved width beyond it is damaged.
    static constexpr double MaxColumnWidth = 10000;

    explicit ColumnManager(QObject *parent = nullptr);

    // Builds the column objects of the mask for a table of the given width; the table then shows
    // the name column alone (the check-box column is taken out).
    void manageTableColumn(quint32 mask, double tableWidth,
                           double checkColumnWidth = CheckColumnLayoutWidth);
    quint32 columnInfo() const { return columnInfo_; }
    double tableWidth() const { return tableWidth_; }

    // Lays out the table from a saved layout (the value under the pane's key, or an invalid
    // QVariant when none was saved). Entries of unknown columns are skipped and an identifier
    // given twice is used once; a layout that yields no column gives the default layout.
    void readColumnInfo(const QVariant &saved);
    // The layout of the table to save, left to right.
    QVariantList columnInfoToSave() const;
    // Lays out the default columns of the mask.
    void defaultLayout();

    // Show (true) or hide (false) one column; each answers whether the table changed.
    bool addNameTableColumn();
    bool addNumberTableColumn(bool show);
    bool addMemoTableColumn(bool show);
    bool addTypeTableColumn(bool show);
    bool addPubDateTableColumn(bool show);
    bool addLastDateTableColumn(bool show);
    bool isNumberTableColumn() const { return isShown(QStringLiteral("titleNo")); }

    // The table's columns, left to right.
    const QStringList &shownColumns() const { return shown_; }
    bool isShown(const QString &identifier) const { return shown_.contains(identifier); }
    // The column object of the pane (shown or not), nullptr when the pane has none.
    ResultColumn *column(const QString &identifier);
    const ResultColumn *column(const QString &identifier) const;
    const ResultColumn *columnAt(int index) const;
    // Keeps the width the user gave a column.
    void setColumnWidth(const QString &identifier, double width);
    void setIndicator(const QString &identifier, int indicator);

signals:
    // The set or order of shown columns changed.
    void columnsChanged();
    // Widths or indicators changed, the set did not.
    void columnsRedrawn();

private:
    ResultColumn &makeColumn(const QString &identifier, const char *titleKey, double width);
    bool showColumn(const QString &identifier, bool show, double extraWidthBack);
    void appendShown(const QString &identifier);

    quint32 columnInfo_ = 0;
    double tableWidth_ = 0;
    double checkWidth_ = CheckColumnLayoutWidth;
    QList<ResultColumn> columns_;
    QStringList shown_;
};

// The twelve column identifiers of the mask table, with their bits.
struct ColumnKind
{
    quint32 bit;
    const char *identifier;
    const char *titleKey;
    double width;
};
extern const ColumnKind kColumnKinds[12];

} // namespace jurnith
