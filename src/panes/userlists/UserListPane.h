// UserListPane: what the history, bookmark, memo and marker panes share: their rows taken from
// the shared read of their list, the laws' cells kept between reloads, the two remove buttons,
// the confirmed removal and the opening of an entry.
#pragma once

#include "db/LawUserDBSql.h"
#include "panes/common/KXLawDocumentBase.h"
#include "panes/common/LawNameCell.h"
#include "services/UserListStore.h"

#include <QColor>
#include <QList>
#include <QTimer>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPushButton;

namespace jurnith {

class KXLawHistoryBookmarkController;
class LawSql;

// Where the list panes read and change their rows. Unset sources are the application's; a pane
// given its own user database and no store reads through a store of its own over it.
struct UserListSources
{
    std::function<LawUserDBSql *()> userSql;
    std::function<KXLawHistoryBookmarkController *()> historyService;
    std::function<UserListStore *()> lists;
};

class UserListPane : public KXLawDocumentBase
{
    Q_OBJECT

public:
    // Shows the confirmation of a removal and answers whether the user chose "Remove".
    using AlertPresenter = std::function<bool(const QString &title, const QString &message)>;

    // The localized keys of the removal alert.
    struct Texts
    {
        const char *alertTitle;
        const char *alertMessage;
    };

    explicit UserListPane(QWidget *parent = nullptr);
    ~UserListPane() override;

    QPushButton *removeButton() const { return removeButton_; }
    QPushButton *allRemoveButton() const { return allRemoveButton_; }
    void setAlertPresenter(AlertPresenter presenter) { alertPresenter_ = std::move(presenter); }
    void setSources(UserListSources sources);

    // Enabled exactly while a row is selected.
    void showRemoveButton();
    // Enabled exactly while the list has an entry.
    void showAllRemoveButton();

    // Reads the list again now (the window asks when its mode is chosen). A list that could not
    // be read shows no rows and says so on the status line.
    void reloadResultTable() override;
    // The rows again from the list as last read, read anew only when it changed since or its
    // last read failed; a failure is said on the status line while the pane shows.
    void refreshResultTable();
    // Whether the rows shown come from a read of the list (false after a failed read).
    bool isListRead() const { return listRead_; }
    // refreshResultTable once the events of this turn are handled: any number of notifications
    // in one turn give one refresh.
    void scheduleRefresh();
    bool isRefreshScheduled() const { return refreshTimer_.isActive(); }
    // The laws' names and types are looked up again at the next refresh (new law data).
    void dropLawCells();
    // New font: the rows are laid out and painted again, not read.
    void changeTableView() override;

    void resultDoubleAction() override;

    int resultRowCount() const override { return int(rows_.size()); }
    QVariant resultCell(int row, const QString &column, int role) const override;

    // The selected row, -1 when none.
    int selectedRow() const;

protected:
    using ListRow = LawUserDBSql::ListRow;

    // The remove-selected and remove-all buttons.
    void actionRemove();
    void actionAllRemove();
    // A row number removes the row shown there; any other argument removes every entry.
    void selectClear(const QVariant &argument);

    virtual Texts texts() const = 0;
    // The list of the user database whose rows the pane shows.
    virtual LawUserDBSql::UserList userList() const = 0;
    // Whether a row of the list is shown (the marker pane's colour filter).
    virtual bool shows(const ListRow &row) const
    {
        Q_UNUSED(row);
        return true;
    }
    // The record a double click opens.
    virtual QVariantMap record(const ListRow &row) const;
    // The text of a column of the pane's own (beside the name and type), nothing for others.
    virtual QVariant ownCell(const ListRow &row, const QString &column) const = 0;
    virtual QColor background(const ListRow &row) const
    {
        Q_UNUSED(row);
        return {};
    }
    // Whether the names of laws not yet in force or repealed carry their mark.
    virtual LawStateMark stateMark() const { return LawStateMark::Left; }
    // Whether a name stored with a row is shown in place of the law's.
    virtual bool showsStoredName() const { return false; }
    virtual bool removeAllRows() = 0;
    // Tells the application the list changed.
    virtual void postRemoval() = 0;
    // Called after the selection changed with the selected row's law (none: no row).
    virtual void selectionChanged(std::optional<std::int64_t> horeID) { Q_UNUSED(horeID); }

    const UserListSources &sources() const { return sources_; }
    LawUserDBSql *userSql() const;
    // The host's second law connection, which names the laws and gives their types; the
    // app-wide one may be held by a search worker for a whole search.
    LawSql *tellLawSql() const;
    // Which markers are listed: the host's colour filter, every colour without a host.
    int colourFilter() const;

private:
    struct LawCells
    {
        QVariant name;
        QString type;
    };
    struct Row
    {
        const ListRow *stored;
        const LawCells *law;
        // The name cell of a row that stores a name of its own, made when first shown.
        mutable QVariant ownName;
    };

    const Row *rowAt(int index) const;
    UserListStore *lists() const;
    const LawCells &lawCells(std::int64_t horeID);
    // A null snapshot is a list that could not be read; report puts that (or its end) on the
    // status line.
    void rebuildRows(UserListStore::Snapshot snapshot, bool report);
    void tableViewSelectionDidChange();
    bool removeRow(std::int64_t identity);

    QPushButton *removeButton_ = nullptr;
    QPushButton *allRemoveButton_ = nullptr;
    AlertPresenter alertPresenter_;
    UserListSources sources_;
    std::unique_ptr<UserListStore> ownLists_;
    // The read the rows point into.
    UserListStore::Snapshot snapshot_;
    std::vector<Row> rows_;
    // Node-based: rows point at their law's cells.
    std::unordered_map<std::int64_t, LawCells> lawCells_;
    // The naming the cells were made with (by abbreviation, and the choices stored then), and
    // whether they go at the next rebuild.
    bool lawCellsByAbbreviation_ = false;
    std::uint64_t lawCellsAbbreviationChoices_ = 0;
    bool lawCellsDropped_ = false;
    bool listRead_ = true;
    QTimer refreshTimer_;
};

// True for an argument that names a row (an integer), false for a menu's sender or nothing.
bool isRowArgument(const QVariant &argument);

} // namespace jurnith
