// RangeCategoryWindow: the search range by classification: domestic and treaty categories.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTableView;

namespace jurnith {

class LawSql;
class LawListModel;

// The law types a clicked category lists: treaties for a treaty cell, court rules for category
// 51 and above among the domestic ones, else the type pop-up's types.
std::uint32_t rangeCategoryTypeMask(bool treaty, int categoryId, int typeTag);
// The ids saved for a matrix: every id when the all box is on, else the checked ones; ascending.
QList<qint64> savedCategoryIds(bool all, const QList<std::pair<int, bool>> &cells);

class RangeCategoryWindow : public QWidget
{
    Q_OBJECT

public:
    using LawData = std::function<LawSql *()>;
    explicit RangeCategoryWindow(LawData lawData, QWidget *parent = nullptr);
    ~RangeCategoryWindow() override;

    // Fills the matrices from the law data and the defaults and shows the window.
    void showRangeCategory();
    void actionJikouAllCheck();
    void actionJyouyakuAllCheck();
    void actionJikouMatrix(QCheckBox *cell);
    void actionJyouyakuMatrix(QCheckBox *cell);
    void actionTypePopup();
    // Writes the four defaults and closes.
    void saveRangeCategory();
    void cancelRangeCategory();

    QCheckBox *jikouAllCheck() const { return jikouAllCheck_; }
    QCheckBox *jyouyakuAllCheck() const { return jyouyakuAllCheck_; }
    const QList<QCheckBox *> &jikouCells() const { return jikouCells_; }
    const QList<QCheckBox *> &jyouyakuCells() const { return jyouyakuCells_; }
    QComboBox *typePopup() const { return typePopup_; }
    QLabel *resultField() const { return resultField_; }
    QTableView *resultTable() const { return resultTable_; }
    QPushButton *okButton() const { return okButton_; }
    const QList<QVariantMap> &resultArray() const { return resultArray_; }

signals:
    // A double click on a listed law.
    void previewRequested(QWidget *window, qint64 horeId);

private:
    struct Category
    {
        int id;
        QString label;
    };
    std::vector<Category> readCategories(bool treaty) const;
    // Fills the matrix; false when no category could be read, the matrix then empty.
    bool fillMatrix(QGridLayout *grid, QList<QCheckBox *> &cells, bool treaty, bool all,
                    const QList<qint64> &saved);
    void clickCell(QCheckBox *cell, bool treaty);
    void reloadResultTable();

    LawData lawData_;
    QCheckBox *jikouAllCheck_ = nullptr;
    QCheckBox *jyouyakuAllCheck_ = nullptr;
    QGridLayout *jikouGrid_ = nullptr;
    QGridLayout *jyouyakuGrid_ = nullptr;
    QList<QCheckBox *> jikouCells_;
    QList<QCheckBox *> jyouyakuCells_;
    QCheckBox *selectedJikouCell_ = nullptr;
    QComboBox *typePopup_ = nullptr;
    QLabel *resultField_ = nullptr;
    QTableView *resultTable_ = nullptr;
    LawListModel *resultModel_ = nullptr;
    QPushButton *okButton_ = nullptr;
    // Whether each matrix shows the categories; one that does not leaves its saved range alone.
    bool jikouRead_ = false;
    bool jyouyakuRead_ = false;
    QList<QVariantMap> resultArray_;
    QString selectCellTitle_;
};

} // namespace jurnith
