// FolderNameSheet: the small sheet that asks for a new folder's name or a folder's new name.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace jurnith {

class KXLawMyCategoryObject;

// What the name check makes of a text: whether the sheet's button is on, and the message shown
// (empty: hidden).
struct FolderNameCheck
{
    bool buttonEnabled = false;
    QString message;
};
// An empty text turns the button off silently; a text with ".", ":" or "/" or a title the
// parent already holds turns it off and says why.
FolderNameCheck checkFolderName(const QString &text, bool siblingHoldsIt);

class FolderNameSheet : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Add, Rename };

    // The sheet holds paths, never folder nodes: the tree may be rebuilt while it is open. For
    // Add, folder is the parent; for Rename, the folder renamed (its title is the start text).
    FolderNameSheet(QWidget *window, Kind kind, KXLawMyCategoryObject *folders,
                    const QString &folder, const QString &title = {});

    Kind kind() const { return kind_; }
    const QString &folder() const { return folder_; }
    QString text() const;
    QLineEdit *field() const { return field_; }
    QPushButton *button() const { return button_; }
    QLabel *message() const { return message_; }

    void controlTextDidChange();

private:
    Kind kind_;
    KXLawMyCategoryObject *folders_;
    QString folder_;
    QString parent_;
    QLineEdit *field_ = nullptr;
    QPushButton *button_ = nullptr;
    QLabel *message_ = nullptr;
};

} // namespace jurnith
