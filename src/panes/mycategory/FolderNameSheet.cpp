// FolderNameSheet: a folder name, checked as it is typed.
#include "panes/mycategory/FolderNameSheet.h"

#include "platform/Localized.h"
#include "services/KXLawMyCategoryObject.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jurnith {

// Checks a folder name on each edit and shows the outcome in a small modal sheet. The check itself
// is a free function that knows nothing of widgets; the sheet asks the folder object whether a
// sibling has the title, passes the answer in, and applies the result to its button and message
// line. The sheet changes no folder: whoever opened it reads the name from it.
FolderNameCheck checkFolderName(const QString &text, bool siblingHoldsIt)
{
    // The order decides the message: a name that is both invalid and taken is reported as invalid.
    if (text.isEmpty())
        return {};
    if (!KXLawMyCategoryObject::isValidTitle(text))
        return { false, localized("FolderName Invalid") };
    if (siblingHoldsIt)
        return { false, localized("FolderName Taken") };
    return { true, {} };
}

FolderNameSheet::FolderNameSheet(QWidget *window, Kind kind, KXLawMyCategoryObject *folders,
                                 const QString &folder, const QString &title)
    : QDialog(window)
    , kind_(kind)
    , folders_(folders)
    , folder_(folder)
{
    // The sheet deletes itself once closed, so it must be created with new and not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    const bool adding = kind == Kind::Add;
    setWindowTitle(localized(adding ? "AddFolder Title" : "RenameFolder Title"));
    if (adding) {
        parent_ = folder;
    } else {
        // Cuts the last path component: "a:b:c" gives "a:b", and "a", having no colon, gives the
        // empty path.
        const qsizetype at = folder.lastIndexOf(QLatin1Char(':'));
        parent_ = at > 0 ? folder.left(at) : QString();
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(localized(adding ? "AddFolder Prompt" : "RenameFolder Prompt")));
    field_ = new QLineEdit(this);
    field_->setText(adding ? QString() : title);
    layout->addWidget(field_);
    message_ = new QLabel(this);
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    message_->hide();
    layout->addWidget(message_);
    auto *buttons = new QDialogButtonBox(this);
    button_
        = buttons->addButton(localized(adding ? "Create" : "Change"), QDialogButtonBox::AcceptRole);
    button_->setDefault(true);
    buttons->addButton(localized("Cancel"), QDialogButtonBox::RejectRole);
    // Off until the first edit. The start text was set before textChanged is connected below, so
    // it triggers no check.
    button_->setEnabled(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(field_, &QLineEdit::textChanged, this, &FolderNameSheet::controlTextDidChange);
}

QString FolderNameSheet::text() const
{
    return field_->text();
}

void FolderNameSheet::controlTextDidChange()
{
    const QString name = field_->text();
    // A folder being renamed is passed as the exception, so that it does not count as its own
    // sibling.
    const QString except = kind_ == Kind::Rename ? folder_ : QString();
    const bool taken = folders_ && folders_->hasChildTitled(parent_, name, except);
    const FolderNameCheck check = checkFolderName(name, taken);
    button_->setEnabled(check.buttonEnabled);
    message_->setText(check.message);
    message_->setVisible(!check.message.isEmpty());
}

} // namespace jurnith
