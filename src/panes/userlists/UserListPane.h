// UserListPane: what the history, bookmark, memo and marker panes share: their rows read once
// per reload, the two remove buttons, the confirmed removal and the opening of an entry.
#pragma once

#include "panes/common/KXLawDocumentBase.h"
#include "panes/common/LawNameCell.h"
#include "db/LawUserDBSql.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPushButton;

namespace jurnith {

class KXLawHistoryBookmarkController;
class LawSql;

// Where the list panes read and change their rows. Unset sources are the application's.
struct UserListSources
{
    std::function<LawUserDBSql *()> userSql;
    std::function<KXLawHistoryBookmarkController *()> historyService;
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

    QPushButton *removeButton() const { return removeButton_; }
    QPushButton *allRemoveButton() const { return allRemoveButton_; }
    void setAlertPresenter(AlertPresenter presenter) { alertPresenter_ = std::move(presenter); }
    void setSources(UserListSources sources);

    // Enabled exactly while a row is selected.
    void showRemoveButton();
    // Enabled exactly while the list has an entry.
    void showAllRemoveButton();

    // Reads every row and its finished cells afresh, so that painting never reads the databases.
    void reloadResultTable() override;
    void resultDoubleAction() override;

    int resultRowCount() const override { return int(rows_.size()); }
    QVariant resultCell(int row, const QString &column, int role) const override;

    // The selected row, -1 when none.
    int selectedRow() const;

protected:
    struct Row
    {
        // What a double click opens.
        QVariantMap record;
        // The row in the user database, read with the row.
        std::optional<std::int64_t> identity;
        // Display texts by column identifier; the name cell holds its runs.
        QHash<QString, QVariant> cells;
        QColor background;
    };

    // The remove-selected and remove-all buttons.
    void actionRemove();
    void actionAllRemove();
    // A row number removes the row shown there; any other argument removes every entry.
    void selectClear(const QVariant &argument);

    virtual Texts texts() const = 0;
    // The list of the user database whose rows the pane shows.
    virtual LawUserDBSql::UserList userList() const = 0;
    // The number of entries, for the remove-all button.
    virtual int storeCount() const = 0;
    // Every row of the list with its cells, in list order.
    virtual QList<Row> readRows() const = 0;
    virtual bool removeAllRows() = 0;
    // Tells the application the list changed.
    virtual void postRemoval() = 0;
    // Called after the selection changed.
    virtual void selectionChanged(const Row *selected) { Q_UNUSED(selected); }

    const UserListSources &sources() const { return sources_; }
    LawUserDBSql *userSql() const;
    // The host's second law connection, which names the laws and gives their types; the
    // app-wide one may be held by a search worker for a whole search.
    LawSql *tellLawSql() const;
    // Which markers are listed: the host's colour filter, every colour without a host.
    int colourFilter() const;
    const Row *rowAt(int index) const;
    // The rows of the pane's list (markers under the colour filter); none when they cannot be
    // read.
    std::vector<LawUserDBSql::ListRow> listRows(int colour) const;
    // A row with its identity, its law's type label and its name cell (the row's record holds
    // the law id, and the stored name when the name cell shows it). Laws are looked up once
    // per reload.
    Row lawRow(const LawUserDBSql::ListRow &stored, QVariantMap record, LawStateMark mark) const;
    // A row of a note or marker: a double click opens its law at its provision; the name is
    // drawn without the marks of laws not yet in force or repealed.
    Row annotationRow(const LawUserDBSql::ListRow &stored) const;

private:
    void tableViewSelectionDidChange();
    bool removeRow(std::int64_t identity);

    struct LawCells
    {
        QVariant name;
        QString type;
    };
    QPushButton *removeButton_ = nullptr;
    QPushButton *allRemoveButton_ = nullptr;
    AlertPresenter alertPresenter_;
    UserListSources sources_;
    QList<Row> rows_;
    // The laws' cells of the reload under way.
    mutable QHash<std::int64_t, LawCells> lawCells_;
};

// True for an argument that names a row (an integer), false for a menu's sender or nothing.
bool isRowArgument(const QVariant &argument);

} // namespace jurnith
