// The action button of a document window: the related-law and abbreviation sheets of the law
// selected in a pane, and the connections to that law's own database.
#include "KXLawDocument.h"

#include "db/KXLawGlobal.h"
#include "db/LawDetailSql.h"
#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "viewer/KXLawAbbrPanelController.h"
#include "viewer/KXLawRelativePanelController.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace jurnith {

namespace {

// Connects a law reported by a pane to the sheets of the action button. A report arrives through
// actionButtonControl and ends in applyReport, which drops the old related-law sheet and
// connections, opens new ones and stores the law id. actionAction then builds or reuses a sheet on
// that state. While the related-law sheet is visible a report is parked in pendingReport_, and the
// sheet's finished signal brings it back through runAlertSheetDidEnd.
constexpr int RelativeItem = 1;
constexpr int AbbreviationItem = 2;

} // namespace

void KXLawDocument::buildActionMenu()
{
    auto *menu = new QMenu(actionButton_);
    const std::pair<int, const char *> items[]
        = { { RelativeItem, "MenuRelativeLaw" }, { AbbreviationItem, "MenuAbbreviation" } };
    for (const auto &[tag, key] : items) {
        QAction *item = menu->addAction(localized(key));
        item->setProperty("tag", tag);
        // The abbreviation item is shown from the start.
        item->setVisible(true);
        // The init-capture copies the tag, since C++17 does not let a lambda capture a structured
        // binding directly.
        connect(item, &QAction::triggered, this, [this, tag = tag] { actionAction(tag); });
    }
    actionButton_->setMenu(menu);
}

KXLawRelativePanelController *KXLawDocument::relativePanelConteoller() const
{
    return relativePanelConteoller_;
}

KXLawAbbrPanelController *KXLawDocument::abbrPanelController() const
{
    return abbrPanelController_;
}

void KXLawDocument::buttonControl(bool enabled)
{
    actionButton_->setEnabled(enabled);
}

void KXLawDocument::actionButtonControl(bool enabled, std::int64_t horeID)
{
    actionButton_->setEnabled(enabled);
    // The open sheet reads the connections: the report waits until it ended.
    if (relativePanelConteoller_ && relativePanelConteoller_->isVisible()) {
        // Only the latest report is kept: if laws 12 and then 15 are reported while the sheet is
        // open, only 15 is applied when it ends.
        pendingReport_ = horeID;
        return;
    }
    applyReport(horeID);
}

void KXLawDocument::applyReport(std::int64_t horeID)
{
    // Closing comes first, so when no path is returned both connections stay null instead of still
    // pointing at the previous law.
    closeRelativeSql();
    if (const std::optional<std::string> path = KXLawGlobal::createExtractHoreDB(horeID))
        openRelativeSql(QString::fromStdString(*path));
    abbrHoreID_ = horeID;
}

void KXLawDocument::openRelativeSql(const QString &path)
{
    // A file that cannot be opened leaves objects whose reads find nothing.
    relativeLawSql_ = std::make_unique<LawSql>();
    relativeLawSql_->initSQL(path.toStdString(), false);
    relativeDetailSql_ = std::make_unique<LawDetailSql>();
    relativeDetailSql_->initSQL(path.toStdString());
}

void KXLawDocument::closeRelativeSql()
{
    if (relativePanelConteoller_) {
        // The sheet borrows raw pointers and outlives this call because of deleteLater, so it must
        // let go of them before the connections are destroyed below.
        relativePanelConteoller_->setLawSql(nullptr);
        relativePanelConteoller_->setDetailSql(nullptr);
        // Deletion is deferred because this can run inside the sheet's own finished signal, by way
        // of runAlertSheetDidEnd and applyReport.
        relativePanelConteoller_->deleteLater();
        relativePanelConteoller_.clear();
    }
    if (relativeLawSql_) {
        relativeLawSql_->terminateSQL();
        relativeLawSql_.reset();
    }
    if (relativeDetailSql_) {
        relativeDetailSql_->terminateSQL();
        relativeDetailSql_.reset();
    }
}

void KXLawDocument::actionAction(int tag)
{
    switch (tag) {
    case RelativeItem:
        // An existing sheet still fits the current connections, because closeRelativeSql discards
        // both together; so data is loaded only on creation.
        if (!relativePanelConteoller_) {
            relativePanelConteoller_ = new KXLawRelativePanelController(this);
            relativePanelConteoller_->setParentDoc(this);
            relativePanelConteoller_->setLawSql(relativeLawSql_.get());
            relativePanelConteoller_->setDetailSql(relativeDetailSql_.get());
            relativePanelConteoller_->setLawOpener([](const QVariantMap &record) {
                // The law opens in the window that was active last, looked up at call time, which
                // need not be this one.
                if (KXLawDocument *current = currentDocument())
                    current->adjustNewDoc(record);
            });
            relativePanelConteoller_->reloadData();
            connect(relativePanelConteoller_, &QDialog::finished, this,
                    [this, sheet = relativePanelConteoller_.data()](int code) {
                        runAlertSheetDidEnd(sheet, code);
                    });
        }
        relativePanelConteoller_->open();
        break;
    case AbbreviationItem:
        if (!abbrPanelController_) {
            abbrPanelController_ = new KXLawAbbrPanelController(this);
            connect(abbrPanelController_, &QDialog::finished, this,
                    [this, sheet = abbrPanelController_.data()](int code) {
                        runAlertSheetDidEnd(sheet, code);
                    });
        }
        // This sheet survives a change of law, so the id and data are refreshed at each opening.
        abbrPanelController_->setHoreID(abbrHoreID_);
        abbrPanelController_->reloadData();
        abbrPanelController_->open();
        break;
    default:
        break;
    }
}

void KXLawDocument::runAlertSheetDidEnd(QDialog *sheet, int)
{
    if (sheet)
        sheet->hide();
    // The end of the abbreviation sheet must not apply a report that waits for the related-law
    // sheet.
    if (closed_ || !pendingReport_ || sheet != relativePanelConteoller_.data())
        return;
    const std::int64_t horeID = *pendingReport_;
    pendingReport_.reset();
    applyReport(horeID);
}

void KXLawDocument::endSheets()
{
    // Cleared before done(), which emits finished synchronously and would otherwise apply the
    // waiting report.
    pendingReport_.reset();
    if (relativePanelConteoller_ && relativePanelConteoller_->isVisible())
        relativePanelConteoller_->done(-1);
    if (abbrPanelController_ && abbrPanelController_->isVisible())
        abbrPanelController_->done(-1);
}

} // namespace jurnith
