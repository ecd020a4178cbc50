// The window side of a pane: the small interfaces a pane talks to, which the document window
// implements. A pane includes nothing of the window; a test gives it a stand-in host instead.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>

class QWidget;

namespace jurnith {

class LawSql;

// The status line of the window: a message, or the count of results.
class PaneStatusLine
{
public:
    virtual void showStatusMessage(const QString &text) = 0;
    virtual void showStatusCount(qint64 count) = 0;
    // The busy indicator, shown while a search whose steps cannot be counted runs.
    virtual void showBusyIndicator(bool busy) { static_cast<void>(busy); }

protected:
    ~PaneStatusLine() = default;
};

// Opening laws in tabs of the window. The records are law-reference records (PARENT set to the
// window by recordForViewer).
class PaneTabOpener
{
public:
    // Opens the law of a record in a new tab, or selects the tab that shows it.
    virtual void adjustNewDoc(const QVariantMap &record) = 0;
    // Several result records in one new tab.
    virtual void openRecordsInNewTab(const QList<QVariantMap> &records) = 0;
    // One record in a new tab, also when a tab already shows the law.
    virtual void openRecordInNewTab(const QVariantMap &record, std::int64_t horeID) = 0;

protected:
    ~PaneTabOpener() = default;
};

// The colour filter of the search side: which markers the marker pane lists.
class PaneColourFilter
{
public:
    // 0 to 5 for one colour, 99 for all colours.
    virtual std::int64_t selectColorPat() const = 0;

protected:
    ~PaneColourFilter() = default;
};

// Searches a pane asks the window for: a mode of the search tab, or a keyword search.
class PaneSearchRequests
{
public:
    // Shows the search pane of a mode tag.
    virtual void changeSearchTab(int tag) = 0;
    // Runs a keyword search for the text in the keyword pane.
    virtual void directSearchKeyword(const QString &text) = 0;

protected:
    ~PaneSearchRequests() = default;
};

// Everything a pane of the search tab may ask of its window. The host outlives its panes, or
// clears them with setParentDoc(nullptr) first.
class PaneHost : public PaneStatusLine,
                 public PaneTabOpener,
                 public PaneColourFilter,
                 public PaneSearchRequests
{
public:
    // The window, as the parent of sheets and the PARENT of records; nullptr for a host without
    // a window. A pane stops using a host whose window has gone.
    virtual QWidget *hostWindow() = 0;
    // The window's two connections to hore_base.db; nullptr until the law data is there.
    virtual LawSql *lawSql() const = 0;
    virtual LawSql *tellLawSql() const = 0;
    // The action button for the law a pane reports (enabled with any row checked; with the law
    // id of the selected row).
    virtual void buttonControl(bool enabled) = 0;
    virtual void actionButtonControl(bool enabled, std::int64_t horeID) = 0;

protected:
    ~PaneHost() = default;
};

} // namespace jurnith
