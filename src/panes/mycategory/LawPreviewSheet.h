// LawPreviewSheet: a sheet with a law's name, publication and provisions, from a range window.
#pragma once

#include <QDialog>
#include <QList>
#include <QVariantMap>

#include <cstdint>

class QTableView;

namespace jurnith {

class LawSql;
class PreviewTableModel;

class LawPreviewSheet : public QDialog
{
    Q_OBJECT

public:
    explicit LawPreviewSheet(QWidget *window);

    // Name and publication text (when found) and an empty line, then the provisions with a
    // title number, from the law's own database; nothing when it has none. Without law data the
    // sheet says so.
    void assembleHore(LawSql *lawSql, std::int64_t horeId);
    const QList<QVariantMap> &previewArray() const { return previewArray_; }

private:
    QList<QVariantMap> previewArray_;
    PreviewTableModel *model_ = nullptr;
    QTableView *previewTable_ = nullptr;
};

} // namespace jurnith
