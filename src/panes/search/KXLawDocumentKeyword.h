// KXLawDocumentKeyword: the pane that finds a word in headings, captions or whole law texts.
#pragma once

#include "panes/common/AimedInterrupt.h"
#include "panes/search/KXLawDocumentSearch.h"
#include "panes/search/KeywordSearchWorker.h"

#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>

class QButtonGroup;
class QStackedWidget;
class QWebEngineView;

namespace jurnith {

class LawSqlRenovate;
class LawUserDBSql;
class PaneProgress;
class PreviewWebPage;

class KXLawDocumentKeyword : public KXLawDocumentSearch
{
    Q_OBJECT

public:
    // The option area keeps this width.
    static constexpr int OptionAreaWidth = 317;

    explicit KXLawDocumentKeyword(QWidget *parent = nullptr);
    ~KXLawDocumentKeyword() override;

    QButtonGroup *targetRadio() const { return targetRadio_; }
    QButtonGroup *unitRadio() const { return unitRadio_; }
    // Item 0 the title rows of a law, item 1 the provision preview.
    QStackedWidget *previewTab() const { return previewTab_; }
    // Made when the first provision is previewed.
    QWebEngineView *previewWeb() const { return previewWeb_; }
    // The result row whose provision the preview shows.
    const std::optional<QVariantMap> &dataInfo() const { return dataInfo_; }

    void searchQuery(const QVariant &object) override;
    void actionFind() override;
    // Starts a search, or cancels the one that runs; ignored while a cancelled one winds down.
    void searchHoreTerm();
    void actionTargetRadio();
    void actionUnitRadio();
    // 1 while the unit radio is disabled or has no choice, else the chosen unit.
    int unitSelectedTag() const;
    int targetSelectedTag() const;
    void actionAddMyCategory() override;
    // The selection in the result table: the title rows of a law or the preview of a provision.
    void resultSingleAction() override;
    void reloadResultTableView() override;
    void reloadStatusIndicator(double value);

    // A link the preview page asked for (its address percent-decoded).
    void previewAddressRequested(const QString &address);
    // The end of the bookmark sheet: code 1 adds a bookmark at the anchor to the previewed law.
    void runAlertSheetDidEnd(int returnCode);
    // Adds the bookmark of an anchor of the previewed law; false when nothing could be added.
    bool addBookmarkAtAnchor(const QString &anchor);
    const QString &bookmarkString() const { return bookmarkString_; }

    // The query objects the worker uses; unset ones are taken from the application controller
    // when a search starts.
    void setSearchSources(LawSqlRenovate *horejyoSql, LawSqlRenovate *searchSql,
                          LawUserDBSql *userSql);
    // Handed to each search's worker, which runs it after each hand-over with the number of rows
    // handed over so far (on its own thread).
    void setHandOverObserver(std::function<void(qsizetype)> observer);

signals:
    // The rows of a hand-over are in the table; total is the table's row count.
    void rowsHandedOver(int total);
    void progressShown(double value);
    // The worker ended and its status is shown: the row count, whether it ran to its end and
    // whether a statement failed.
    void searchFinished(int count, bool ranToEnd, bool failed);
    // A preview page was written (its path) or could not be (an empty path).
    void previewPageWritten(const QString &path);
    // The preview shows the page of dataInfo().
    void previewLoaded();
    void editMyCategoryRequested(qint64 horeId);

private:
    void buildKeywordOptions();
    void previewProvision(const QVariantMap &row);
    void loadPreviewPage(const QString &path, const QVariantMap &row);
    void blankPreview();
    QWebEngineView *ensurePreviewWeb();
    // The window's progress bar, or nullptr when the host has none.
    PaneProgress *progressBar() const;
    QWidget *sheetWindow();
    // What the worker hands on, posted to the pane for the search of the generation (from the
    // worker thread, which never touches the pane itself).
    struct HandOverBox;
    static KeywordSearchSinks handOverSinks(KXLawDocumentKeyword *pane,
                                            std::shared_ptr<HandOverBox> box, const PaneJob &job,
                                            quint64 generation, const QString &keyword,
                                            std::function<void(qsizetype)> observer);
    // The rows the worker has handed over and the main thread has not taken yet.
    struct HandOverBox
    {
        std::mutex mutex;
        KeywordRows rows;
        std::size_t head = 0; // the rows before it are taken
        bool posted = false;
        qsizetype handedOver = 0;
        bool holdsRows();
    };
    void drainHandOver(const std::shared_ptr<HandOverBox> &box, const QString &keyword,
                       quint64 generation);
    void appendHandOver(const KeywordRows &rows, const QString &keyword);
    void finishSearch(KeywordSearchOutcome outcome, bool ranToEnd);

    QButtonGroup *targetRadio_ = nullptr;
    QButtonGroup *unitRadio_ = nullptr;
    QStackedWidget *previewTab_ = nullptr;
    QWidget *previewHolder_ = nullptr;
    QWebEngineView *previewWeb_ = nullptr;
    PreviewWebPage *previewPage_ = nullptr;
    std::optional<QVariantMap> dataInfo_;
    // The row whose page is loading; it becomes dataInfo_ when the load ends well.
    std::optional<QVariantMap> loadingInfo_;
    QString bookmarkString_;

    LawSqlRenovate *horejyoSql_ = nullptr;
    LawSqlRenovate *searchSql_ = nullptr;
    LawUserDBSql *userSql_ = nullptr;
    std::function<void(qsizetype)> handOverObserver_;
    // The box of the search that runs (main thread).
    std::shared_ptr<HandOverBox> handOverBox_;
};

} // namespace jurnith
