// A stand-in host of the pane tests: it records every request and has no window unless given one.
#pragma once

#include "panes/PaneHost.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace jurnith::test {

// Stands in for a pane's host by appending the requests it gets to public lists, which a test
// reads after driving the pane. The window and law pointers are set by the test, are not owned,
// and are handed back as they are. Changing the search tab and searching a keyword directly leave
// no record.
class RecordingHost : public PaneHost
{
public:
    QWidget *hostWindow() override { return window; }
    LawSql *lawSql() const override { return law; }
    LawSql *tellLawSql() const override { return law; }
    void showStatusMessage(const QString &text) override { messages.append(text); }
    void showStatusCount(qint64 count) override { counts.append(count); }
    void showBusyIndicator(bool busy) override { busyStates.append(busy); }
    void buttonControl(bool enabled) override { buttons.append(enabled); }
    void actionButtonControl(bool enabled, std::int64_t horeID) override
    {
        // A disabling request is logged as -1, so one list shows both the law ids and when the
        // buttons were switched off.
        actionLaws.append(enabled ? horeID : -1);
    }
    void adjustNewDoc(const QVariantMap &record) override { adjusted.append(record); }
    void openRecordsInNewTab(const QList<QVariantMap> &records) override { opened.append(records); }
    void openRecordInNewTab(const QVariantMap &record, std::int64_t) override
    {
        // Shares the list with adjustNewDoc and drops the second argument, so a test cannot tell
        // from adjusted which of the two calls was made.
        adjusted.append(record);
    }
    std::int64_t selectColorPat() const override { return colourFilter; }
    void changeSearchTab(int) override { }
    void directSearchKeyword(const QString &) override { }

    QWidget *window = nullptr;
    LawSql *law = nullptr;
    std::int64_t colourFilter = 99;
    QStringList messages;
    QList<qint64> counts;
    QList<bool> busyStates;
    QList<bool> buttons;
    QList<std::int64_t> actionLaws;
    QList<QVariantMap> adjusted;
    QList<QList<QVariantMap>> opened;
};

} // namespace jurnith::test
