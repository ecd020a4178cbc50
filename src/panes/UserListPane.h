// UserListPane: what the history, bookmark, memo and marker panes share: their rows read once
// per reload, the two remove buttons, the confirmed removal and the opening of an entry.
#pragma once

#include "KXLawDocumentBase.h"
#include "db/LawUserDBSql.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>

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
        // The row in the user database, resolved when the row was read.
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
    virtual int storeCount() const = 0;
    // The row at a list position; nothing when it cannot be read.
    virtual std::optional<Row> readRow(int index) const = 0;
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
    // The type label of a law, read from the law data.
    QString typeLabelOf(std::int64_t horeId) const;
    const Row *rowAt(int index) const;
    // The user database's row at a position of the pane's list (markers under the colour).
    std::optional<std::int64_t> identityAt(int index, int colour) const;
    // A row of a note or marker: a double click opens its law at its provision; the name is
    // drawn without the marks of laws not yet in force or repealed.
    Row annotationRow(std::int64_t horeId, const std::string &anchor, const std::string &titleNo,
                      int index, int colour) const;

private:
    void tableViewSelectionDidChange();
    bool removeRow(std::int64_t identity);

    QPushButton *removeButton_ = nullptr;
    QPushButton *allRemoveButton_ = nullptr;
    AlertPresenter alertPresenter_;
    UserListSources sources_;
    QList<Row> rows_;
};

// True for an argument that names a row (an integer), false for a menu's sender or nothing.
bool isRowArgument(const QVariant &argument);

} // namespace jurnith
