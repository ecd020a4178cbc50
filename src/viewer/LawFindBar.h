// LawFindBar: the find field above a law page: article jump, or text find with a hit counter.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace jurnith {

// What the bar asks of the page it finds in. The page answers a find later, through
// LawFindBar::reportHits with the find's serial.
class LawFindTarget
{
public:
    virtual void jumpAnchor(const QString &anchor) = 0;
    // Keeps the scroll offset to return to, drops the marks of an earlier find and marks every
    // hit of the text.
    virtual void startFind(const QString &text, int serial) = 0;
    // 1 scroll to hit n, 2 mark hit n as current.
    virtual void scrollToHit(int index) = 0;
    virtual void markCurrentHit(int index) = 0;
    // Reloads the page without marks; it returns to the kept offset.
    virtual void endFind() = 0;

protected:
    ~LawFindTarget() = default;
};

class LawFindBar : public QWidget
{
    Q_OBJECT

public:
    enum Mode { ArticleJump = 0, TextFind = 1 };
    static constexpr int DefaultQueryDelay = 1500;

    LawFindBar(LawFindTarget &target, QWidget *parent = nullptr);

    QLineEdit *jyoField() const { return jyoField_; }
    QMenu *searchMenu() const { return searchMenu_; }
    QLabel *searchCounterField() const { return searchCounterField_; }
    QToolButton *previousButton() const { return previousButton_; }
    QToolButton *nextButton() const { return nextButton_; }
    QPushButton *doneButton() const { return doneButton_; }
    Mode mode() const { return mode_; }
    int findNum() const { return findNum_; }
    int idNum() const { return idNum_; }
    // Whether the counter, the arrows and Done show (a text find with hits).
    bool hitsShown() const { return hitsShown_; }

    // The wait between the last key and the find.
    void setQueryDelay(int milliseconds);
    // How the no-hit alert is shown (a sheet on the window by default); tests record it.
    using AlertPresenter = std::function<void(const QString &title, const QString &message)>;
    void setAlertPresenter(AlertPresenter presenter) { alertPresenter_ = std::move(presenter); }

    // The menu's two items: 0 article jump, 1 text find.
    void changeSearch(int tag);
    void controlTextDidChange();
    // Return in the field.
    void returnPressed();
    void fireQuery();
    // 0 previous hit, 1 next hit.
    void actionMove(int segment);
    void actionDone();
    // The hit count of the find with this serial; counts of an older find, or of a find that
    // Done or an emptied field ended, are dropped.
    void reportHits(int serial, int count);
    // Whether the count of the find with this serial is still awaited.
    bool awaits(int serial) const { return serial != 0 && serial == awaitedSerial_; }

signals:
    // A find's count was taken (including 0).
    void findNumChanged(int count);

private:
    void makeSearchMenu();
    void showCounter();
    void setHitControlsVisible(bool visible);
    void stopTimer();

    LawFindTarget &target_;
    QLineEdit *jyoField_ = nullptr;
    QToolButton *menuButton_ = nullptr;
    QMenu *searchMenu_ = nullptr;
    QAction *jyoItem_ = nullptr;
    QAction *textItem_ = nullptr;
    QTimer *queryTimer_ = nullptr;
    QLabel *searchCounterField_ = nullptr;
    QToolButton *previousButton_ = nullptr;
    QToolButton *nextButton_ = nullptr;
    QPushButton *doneButton_ = nullptr;
    AlertPresenter alertPresenter_;
    Mode mode_ = ArticleJump;
    int findNum_ = -1;
    int idNum_ = 0;
    int lastSerial_ = 0;
    // The serial whose count is awaited; 0 when none is.
    int awaitedSerial_ = 0;
    bool hitsShown_ = false;
};

} // namespace jurnith
