// KXLawOutlinePanelController: the sheet of the summaries of a law's amendments, newest first.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>

class QTableWidget;
class QWebEngineView;

namespace jurnith {

class LawOutlineSql;

class KXLawOutlinePanelController : public QDialog
{
    Q_OBJECT

public:
    explicit KXLawOutlinePanelController(QWidget *window);
    ~KXLawOutlinePanelController() override;

    void setHoreID(std::int64_t horeID) { horeID_ = horeID; }
    std::int64_t horeID() const { return horeID_; }
    // The summary object read; the app-wide one unless set (a test sets its own).
    void setOutlineSql(LawOutlineSql *sql);

    QDialog *outlinePanel() { return this; }
    QTableWidget *outlineTableView() const { return outlineTableView_; }
    QWebEngineView *outlineWebView() const { return outlineWebView_; }
    // Rows {"PUB_DESC": date text, "REC_ID": summary id}.
    const QList<QVariantMap> &outlineArray() const { return outlineArray_; }
    // The page file all summaries of the law share: "<cache folder>/<law id>_a.html".
    QString pagePath() const;

    // Fills the list; true when the law has at least one summary.
    bool reloadData();
    // Shows the summary of a row (the selection of the table does the same).
    void showRow(int row);
    // Ends the sheet with the code -1.
    void actionClose();

signals:
    // A summary page was written and its load was asked for (true), or the view was cleared
    // because the summary could not be read or written (false).
    void pageShown(bool loaded);

private:
    LawOutlineSql *outlineSql() const;

    QTableWidget *outlineTableView_ = nullptr;
    QWebEngineView *outlineWebView_ = nullptr;
    std::int64_t horeID_ = 0;
    QList<QVariantMap> outlineArray_;
    bool ownSource_ = false;
    LawOutlineSql *outlineSql_ = nullptr;
};

} // namespace jurnith
