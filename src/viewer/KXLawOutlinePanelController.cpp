// KXLawOutlinePanelController: the sheet of the summaries of a law's amendments, newest first.
#include "KXLawOutlinePanelController.h"

#include "platform/KXLawWebPage.h"
#include "LawPanelTable.h"

#include "db/LawOutlineSql.h"
#include "platform/AppFolders.h"
#include "platform/Localized.h"
#include "services/AppServices.h"
#include "services/SimpleHtmlPage.h"

#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace jurnith {

namespace {

// Rows of outlineArray_ carry these two keys: reloadData writes them and showRow reads the id
// back. The table itself holds just the date text.
const QString PubDescKey = QStringLiteral("PUB_DESC");
const QString RecIdKey = QStringLiteral("REC_ID");

} // namespace

KXLawOutlinePanelController::KXLawOutlinePanelController(QWidget *window)
    : QDialog(window)
{
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("KXLawOutlinePanel"));
    auto *layout = new QVBoxLayout(this);
    auto *split = new QSplitter(this);
    outlineTableView_ = LawPanelTable::make(QStringLiteral("outlineCell"), 1, split);
    outlineWebView_ = new QWebEngineView(split);
    // Links in a summary lead nowhere: the page refuses every navigation but its own file.
    outlineWebView_->setPage(new KXLawWebPage(outlineWebView_));
    // Table first, page second: the stretch factor below goes to index 1, so the page takes the
    // extra width when the sheet grows.
    split->addWidget(outlineTableView_);
    split->addWidget(outlineWebView_);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    auto *close = new QPushButton(localized("Close"), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &KXLawOutlinePanelController::actionClose);
    // The signal also comes when a selection is cleared; then there is no row to show and the page
    // stays as it is.
    connect(outlineTableView_, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem *> selected = outlineTableView_->selectedItems();
        if (!selected.isEmpty())
            showRow(selected.first()->row());
    });
    resize(760, 520);
}

KXLawOutlinePanelController::~KXLawOutlinePanelController()
{
    // The web view goes here, while the panel's own members still exist, not later with the other
    // children in the base destructor.
    deleteWebView(outlineWebView_);
}

void KXLawOutlinePanelController::setOutlineSql(LawOutlineSql *sql)
{
    // A flag of its own, so that a null object set here counts as "no source" and does not fall
    // back to the app-wide one.
    ownSource_ = true;
    outlineSql_ = sql;
}

LawOutlineSql *KXLawOutlinePanelController::outlineSql() const
{
    if (ownSource_)
        return outlineSql_;
    // Asked for anew at each call and not kept; without running services the result is null, which
    // callers treat as nothing to read.
    return AppServices::current() ? AppServices::current()->outlineSql() : nullptr;
}

QString KXLawOutlinePanelController::pagePath() const
{
    // Law id 42 gives "42_a.html" in the cache folder.
    return QStringLiteral("%1/%2_a.html").arg(AppFolders::filePathAppLibraryCaches()).arg(horeID_);
}

bool KXLawOutlinePanelController::reloadData()
{
    LawPanelTable::applyTextFont(outlineTableView_);
    outlineArray_.clear();
    if (LawOutlineSql *sql = outlineSql()) {
        // Held from the query to its clearing, since the steps share the state of one object;
        // released before the table is filled.
        auto lock = sql->guard();
        if (sql->makeOutline(horeID_)) {
            OutlineEntry entry;
            while (sql->procOutline(entry))
                outlineArray_.append({ { PubDescKey, QString::fromStdString(entry.pubDate) },
                                       { RecIdKey, QVariant::fromValue<qint64>(entry.recId) } });
        }
        sql->clearOutline();
    }
    // Table row n must stay entry n of outlineArray_, because showRow takes the table's row as its
    // index.
    outlineTableView_->clearContents();
    outlineTableView_->setRowCount(static_cast<int>(outlineArray_.size()));
    for (int row = 0; row < outlineArray_.size(); ++row)
        outlineTableView_->setItem(
            row, 0, new QTableWidgetItem(outlineArray_.at(row).value(PubDescKey).toString()));
    return !outlineArray_.isEmpty();
}

void KXLawOutlinePanelController::showRow(int row)
{
    if (row < 0 || row >= outlineArray_.size())
        return;
    std::string html;
    bool read = false;
    if (LawOutlineSql *sql = outlineSql()) {
        auto lock = sql->guard();
        // The text is fetched only when the query could be made; the clearing below runs in either
        // case.
        read = sql->makeGetText(outlineArray_.at(row).value(RecIdKey).toLongLong())
            && sql->procGetText(html);
        sql->clearGetText();
    }
    // Every summary of the law shares the one page file: a page that was not written would show
    // the summary selected before.
    const QString path = pagePath();
    if (!read || !SimpleHtmlPage::write(path, QString::fromStdString(html))) {
        outlineWebView_->setUrl(QUrl(QStringLiteral("about:blank")));
        emit pageShown(false);
        return;
    }
    outlineWebView_->setUrl(QUrl::fromLocalFile(path));
    emit pageShown(true);
}

void KXLawOutlinePanelController::actionClose()
{
    // Differs from QDialog's Accepted (1) and Rejected (0), so a listener to finished can tell the
    // button from Escape, which rejects.
    done(-1);
}

} // namespace jurnith
