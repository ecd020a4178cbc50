// KXLawDocumentGojyu: the pane that lists the laws whose reading begins with the kana picked from
// the kana index.
#pragma once

#include "panes/common/AimedInterrupt.h"
#include "panes/search/KXLawDocumentResults.h"
#include "panes/search/KanaIndex.h"

#include <QList>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QScrollArea;
class QTableView;
class QWebEngineView;

namespace jurnith {

class LawSql;
class LawUserDBSql;
class PreviewWebPage;
struct KanaSearchOutcome;

class KXLawDocumentGojyu : public KXLawDocumentResults
{
    Q_OBJECT

public:
    // The option area keeps this width.
    static constexpr int OptionAreaWidth = 313;

    explicit KXLawDocumentGojyu(QWidget *parent = nullptr);
    ~KXLawDocumentGojyu() override;

    QScrollArea *leftScrollView() const { return leftScrollView_; }
    QComboBox *typePopup() const { return typePopup_; }
    QLineEdit *firstField() const { return firstField_; }
    QLineEdit *secondField() const { return secondField_; }
    // Made when the pane first shows after loadPanel.
    QWebEngineView *panelView() const { return panelView_; }

    // The index page goes into the panel when the pane first shows.
    void loadPanel();
    // A link followed in the index page (its address as the page asked for it).
    void panelAddressRequested(const QString &address);
    void actionFind() override;
    void actionTypePopup() override;
    // Takes back the last kana picked.
    void clearField();
    // Starts a search for the kana, or cancels the one that runs.
    void loadKana(const QString &kana);
    void resultSingleAction() override;

    // The user database of the my-category range; unset, the app-wide one.
    void setUserSource(LawUserDBSql *userSql) { userSql_ = userSql; }

signals:
    // The worker's rows are in the table and the status is shown.
    void searchFinished(int count, bool ranToEnd, bool failed);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildOptionArea();
    void showFields();
    void createPanel();
    void finishSearch(const KanaSearchOutcome &outcome, bool ranToEnd);

    QScrollArea *leftScrollView_ = nullptr;
    QComboBox *typePopup_ = nullptr;
    QLineEdit *firstField_ = nullptr;
    QLineEdit *secondField_ = nullptr;
    QWidget *panelHolder_ = nullptr;
    QWebEngineView *panelView_ = nullptr;
    PreviewWebPage *panelPage_ = nullptr;
    bool panelWanted_ = false;
    KanaPicker picker_;
    LawUserDBSql *userSql_ = nullptr;
};

} // namespace jurnith
