// A stand-in host of the pane tests: it records every request and has no window unless given one.
#pragma once

#include "panes/common/PaneHost.h"
#include "panes/common/PaneProgress.h"

#include <QItemSelectionModel>
#include <QList>
#include <QStringList>
#include <QTableView>
#include <QVariantMap>

namespace jurnith::test {

// Answers a pane's questions from public fields and appends most of its requests to lists, so a
// test sets the fields first, lets the pane act and then compares the lists. The window and
// connection pointers are not owned; the test must keep their targets alive while the pane may ask
// for them. The helper below selects table rows, so that a test can trigger the
// selection-dependent requests.
class RecordingHost : public PaneHost, public PaneProgress
{
public:
    QWidget *hostWindow() override { return window; }
    LawSql *lawSql() const override { return law; }
    LawSql *tellLawSql() const override { return tellLaw ? tellLaw : law; }
    void showStatusMessage(const QString &text) override { messages.append(text); }
    void showStatusCount(qint64 count) override { counts.append(count); }
    void showBusyIndicator(bool busy) override { busyStates.append(busy); }
    void buttonControl(bool enabled) override { buttons.append(enabled); }
    void actionButtonControl(bool enabled, std::int64_t horeID) override
    {
        // A disabled button is stored as -1 whatever the id, so (false, 7) adds -1 and (true, 7)
        // adds 7.
        actionLaws.append(enabled ? horeID : -1);
    }
    void adjustNewDoc(const QVariantMap &record) override { adjusted.append(record); }
    void openRecordsInNewTab(const QList<QVariantMap> &records) override { opened.append(records); }
    void openRecordInNewTab(const QVariantMap &record, std::int64_t) override
    {
        // Shares the list with adjustNewDoc, so a test cannot tell the two calls apart there;
        // opened holds batches only.
        adjusted.append(record);
    }
    std::int64_t selectColorPat() const override { return colourFilter; }
    // Accepted without a trace, as is the keyword request below.
    void changeSearchTab(int) override { }
    void directSearchKeyword(const QString &) override { }
    void showProgress(bool determinate) override
    {
        progressShown = true;
        progressDeterminate = determinate;
    }
    void setProgressValue(double value) override { progress.append(value); }
    // Only the shown flag is reset; the determinate flag and the recorded values remain for the
    // test to read.
    void hideProgress() override { progressShown = false; }

    QWidget *window = nullptr;
    LawSql *law = nullptr;
    // The second connection; the first one serves both when unset.
    LawSql *tellLaw = nullptr;
    std::int64_t colourFilter = 99;
    QStringList messages;
    QList<qint64> counts;
    QList<bool> busyStates;
    QList<bool> buttons;
    QList<std::int64_t> actionLaws;
    QList<QVariantMap> adjusted;
    QList<QList<QVariantMap>> opened;
    bool progressShown = false;
    bool progressDeterminate = false;
    QList<double> progress;
};

// Selects the rows of a table as clicks with the command key do.
inline void selectTableRows(QTableView *table, std::initializer_list<int> rows)
{
    QItemSelectionModel *selection = table->selectionModel();
    // Select only adds rows, so without this step an earlier selection would stay. Listeners may
    // see the empty selection first.
    selection->clearSelection();
    for (const int row : rows)
        selection->select(table->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace jurnith::test
