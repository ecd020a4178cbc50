// LawFindBar: the find field above a law page: article jump, or text find with a hit counter.
#include "LawFindBar.h"

#include "platform/FullWidthText.h"
#include "platform/Localized.h"
#include "platform/SheetDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace jurnith {

// Turns typed text into either an article jump or a text find on the target page. Typing arms a
// single-shot timer and Return skips it; both end in fireQuery, which acts by the current mode. A
// jump is finished at once, while a text find goes out with a serial and is answered later through
// reportHits. Only the count for the awaited serial brings up the counter and arrows, and
// actionDone takes them away again.
LawFindBar::LawFindBar(LawFindTarget &target, QWidget *parent)
    : QWidget(parent)
    , target_(target)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addStretch();

    searchCounterField_ = new QLabel(this);
    searchCounterField_->setObjectName(QStringLiteral("searchCounterField"));
    layout->addWidget(searchCounterField_);
    previousButton_ = new QToolButton(this);
    previousButton_->setArrowType(Qt::LeftArrow);
    previousButton_->setObjectName(QStringLiteral("findPrevious"));
    nextButton_ = new QToolButton(this);
    nextButton_->setArrowType(Qt::RightArrow);
    nextButton_->setObjectName(QStringLiteral("findNext"));
    layout->addWidget(previousButton_);
    layout->addWidget(nextButton_);
    doneButton_ = new QPushButton(localized("Done"), this);
    doneButton_->setObjectName(QStringLiteral("findDone"));
    layout->addWidget(doneButton_);

    menuButton_ = new QToolButton(this);
    menuButton_->setObjectName(QStringLiteral("Searchmenu"));
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menuButton_->setText(QStringLiteral("\u25BE"));
    layout->addWidget(menuButton_);
    jyoField_ = new QLineEdit(this);
    jyoField_->setObjectName(QStringLiteral("jyoField"));
    jyoField_->setClearButtonEnabled(true);
    jyoField_->setMinimumWidth(180);
    layout->addWidget(jyoField_);

    queryTimer_ = new QTimer(this);
    queryTimer_->setSingleShot(true);
    queryTimer_->setInterval(DefaultQueryDelay);
    connect(queryTimer_, &QTimer::timeout, this, &LawFindBar::fireQuery);
    connect(jyoField_, &QLineEdit::textEdited, this, &LawFindBar::controlTextDidChange);
    // The clear button changes the text without an edit.
    connect(jyoField_, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Deleting the last character by hand arrives through both signals. The second pass is
        // harmless: by then no count is awaited and the hit controls are hidden.
        if (text.isEmpty())
            controlTextDidChange();
    });
    connect(jyoField_, &QLineEdit::returnPressed, this, &LawFindBar::returnPressed);
    connect(previousButton_, &QToolButton::clicked, this, [this] { actionMove(0); });
    connect(nextButton_, &QToolButton::clicked, this, [this] { actionMove(1); });
    connect(doneButton_, &QPushButton::clicked, this, &LawFindBar::actionDone);

    // Needs jyoField_ and menuButton_ to exist, since it attaches the menu and sets the field's
    // placeholder for the starting mode.
    makeSearchMenu();
    setHitControlsVisible(false);
}

void LawFindBar::makeSearchMenu()
{
    if (searchMenu_)
        return;
    searchMenu_ = new QMenu(this);
    searchMenu_->setObjectName(QStringLiteral("SearchmenuItems"));
    jyoItem_ = searchMenu_->addAction(localized("JyoSearch"));
    textItem_ = searchMenu_->addAction(localized("TextSearch"));
    auto *group = new QActionGroup(searchMenu_);
    for (QAction *item : { jyoItem_, textItem_ }) {
        item->setCheckable(true);
        group->addAction(item);
    }
    // triggered comes from the user's choice and not from setChecked, so the setChecked calls in
    // changeSearch don't call it again.
    connect(jyoItem_, &QAction::triggered, this, [this] { changeSearch(ArticleJump); });
    connect(textItem_, &QAction::triggered, this, [this] { changeSearch(TextFind); });
    menuButton_->setMenu(searchMenu_);
    changeSearch(ArticleJump);
}

// Switching sends no query by itself. A wait already running uses the new mode, because fireQuery
// reads mode_ only when it fires. Other tags leave the mode as it was.
void LawFindBar::changeSearch(int tag)
{
    if (tag != ArticleJump && tag != TextFind)
        return;
    mode_ = static_cast<Mode>(tag);
    jyoItem_->setChecked(mode_ == ArticleJump);
    textItem_->setChecked(mode_ == TextFind);
    jyoField_->setPlaceholderText(localized(mode_ == ArticleJump ? "JyoSearch" : "TextSearch"));
}

void LawFindBar::setQueryDelay(int milliseconds)
{
    queryTimer_->setInterval(milliseconds);
}

void LawFindBar::stopTimer()
{
    queryTimer_->stop();
}

void LawFindBar::controlTextDidChange()
{
    stopTimer();
    if (jyoField_->text().isEmpty()) {
        fireQuery();
        return;
    }
    // Starting again restarts the full wait: with 1500 ms, keys at 0 and 1000 ms give one query at
    // 2500 ms.
    queryTimer_->start();
}

void LawFindBar::returnPressed()
{
    // Without this the timer would send the same text a second time.
    stopTimer();
    fireQuery();
}

void LawFindBar::fireQuery()
{
    const QString text = jyoField_->text();
    if (text.isEmpty()) {
        actionDone();
        return;
    }
    if (mode_ == ArticleJump) {
        target_.jumpAnchor(QStringLiteral("1:") + toHalfWidth(text));
        return;
    }
    // Set before the call, so that a target answering from inside startFind is matched too.
    // Serials start at 1, which leaves 0 free to mean that none is awaited.
    awaitedSerial_ = ++lastSerial_;
    target_.startFind(text, awaitedSerial_);
}

void LawFindBar::reportHits(int serial, int count)
{
    // If find 2 starts while find 1 is still counting, 2 is awaited and the count for 1 is dropped
    // here.
    if (serial == 0 || serial != awaitedSerial_)
        return;
    // A second report with the same serial is now ignored.
    awaitedSerial_ = 0;
    findNum_ = count;
    emit findNumChanged(count);
    if (count < 1) {
        // Ends an earlier find whose hits still show, before the alert comes up.
        actionDone();
        const QString title = localized("TextSearch");
        const QString message = formatText(QStringLiteral("%@"), { localized("Not item") });
        if (alertPresenter_)
            alertPresenter_(title, message);
        else
            SheetDialog::openSheet(window(), title, message);
        return;
    }
    idNum_ = 0;
    target_.markCurrentHit(0);
    setHitControlsVisible(true);
    showCounter();
}

void LawFindBar::actionMove(int segment)
{
    if (!hitsShown_ || findNum_ < 1)
        return;
    // Both directions wrap around: with 3 hits, next from index 2 goes to 0 and previous from 0
    // goes to 2.
    if (segment == 1)
        idNum_ = idNum_ + 1 < findNum_ ? idNum_ + 1 : 0;
    else
        idNum_ = idNum_ < 1 ? findNum_ - 1 : idNum_ - 1;
    target_.scrollToHit(idNum_);
    target_.markCurrentHit(idNum_);
    showCounter();
}

void LawFindBar::actionDone()
{
    // A count still on its way belongs to a find that has ended.
    awaitedSerial_ = 0;
    // endFind reloads the page, so it is called only when there are shown hits to clear.
    if (!hitsShown_)
        return;
    target_.endFind();
    setHitControlsVisible(false);
}

void LawFindBar::showCounter()
{
    // idNum_ counts from 0 and the reader from 1: index 0 of 3 hits shows as "1 / 3".
    searchCounterField_->setText(formatText(QStringLiteral("%d / %d"), { idNum_ + 1, findNum_ }));
}

void LawFindBar::setHitControlsVisible(bool visible)
{
    // Kept as a flag because a child's isVisible() is also false while the bar or its window is
    // hidden.
    hitsShown_ = visible;
    searchCounterField_->setVisible(visible);
    previousButton_->setVisible(visible);
    nextButton_->setVisible(visible);
    doneButton_->setVisible(visible);
}

} // namespace jurnith
