// KXLawDocumentMyCategory: the pane of the user's folders, their laws and a law's provisions.
#pragma once

#include "panes/common/KXLawDocumentBase.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class QPushButton;
class QSplitter;

namespace jurnith {

class KXLawMyCategoryObject;
class LawSql;
class LawUserDBSql;
class MyCategoryFolderControls;
class MyCategoryFolderSheets;
class MyCategoryOutlineModel;
class MyCategoryOutlineView;
class PreviewTableModel;

class KXLawDocumentMyCategory : public KXLawDocumentBase
{
    Q_OBJECT

public:
    using LawData = std::function<LawSql *()>;
    using UserDatabase = std::function<LawUserDBSql *()>;

    explicit KXLawDocumentMyCategory(QWidget *parent = nullptr);
    ~KXLawDocumentMyCategory() override;

    // The app-wide folder model and the objects the laws are read from, looked up at each use.
    void setFolderSources(KXLawMyCategoryObject *folders, LawData lawData,
                          UserDatabase userDatabase);

    // Rebuilds the folder tree and shows it with no folder selected.
    void reloadOutlineView();
    void expandOutline(bool onlyCollapsed);
    void closeMyCategory() { }

    // Removes the selected law from its folder, without asking.
    void actionSelRemove();

    // Lists the laws of the selected folder.
    void outlineViewSelectionDidChange();
    void resultSingleAction() override;
    void resultDoubleAction() override;
    void previewDoubleAction(int clickedRow);
    void setPreviewDoubleAction() override;
    void changeTableView() override;
    void sortColumn(int index) override;

    int resultRowCount() const override { return int(resultArray_.size()); }
    QVariant resultCell(int row, const QString &column, int role) const override;
    bool isResultCellEditable(const QString &column) const override;
    bool setResultCell(int row, const QString &column, const QVariant &value) override;

    MyCategoryOutlineView *myCategoryOutline() const { return myCategoryOutline_; }
    QPushButton *createButton() const;
    QPushButton *removeButton() const;
    QPushButton *renameButton() const;
    QPushButton *selRemoveButton() const { return selRemoveButton_; }
    QTableView *previewTable() const { return previewTable_; }
    MyCategoryFolderSheets *folderSheets() const;
    const QList<QVariantMap> &resultArray() const { return resultArray_; }
    const QList<QVariantMap> &previewArray() const { return previewArray_; }

private:
    QList<int> selectedResultRows() const;
    void headerClicked(int index);

    QPointer<KXLawMyCategoryObject> folders_;
    LawData lawData_;
    UserDatabase userDatabase_;
    MyCategoryOutlineModel *outlineModel_ = nullptr;
    MyCategoryOutlineView *myCategoryOutline_ = nullptr;
    MyCategoryFolderControls *controls_ = nullptr;
    QPushButton *selRemoveButton_ = nullptr;
    QTableView *previewTable_ = nullptr;
    PreviewTableModel *previewModel_ = nullptr;
    QSplitter *splitView_ = nullptr;
    QList<QVariantMap> resultArray_;
    QList<QVariantMap> previewArray_;
    bool previewDoubleActionSet_ = false;
};

} // namespace jurnith
