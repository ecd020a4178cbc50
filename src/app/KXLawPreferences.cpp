// KXLawPreferences: the preferences window and the fonts it gives the rest of the application.
#include "KXLawPreferences.h"

#include "platform/DefaultFonts.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"

#include <QButtonGroup>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jurnith {

// Builds a dialog of radio groups and a font row in which each choice takes effect at once, with
// no OK or Cancel. The constructor leaves the groups with nothing checked; loadControls fills them
// from the stored settings, and orderFront does that before it shows the window. A click arrives
// through idClicked at the matching action method, which stores the tag and, where others must
// react, posts a notification. Fonts take a separate path: the chooser hands its result to
// changeFont, which stores it and emits fontChanged.
KXLawPreferences *gLawPreferences = nullptr;

namespace {

const QString ThemaKey = QStringLiteral("Thema");
const QString DirectionKey = QStringLiteral("Direction");
const QString HoreDirectionKey = QStringLiteral("HoreDirection");
const QString AbbrModeKey = QStringLiteral("AbbrMode");

// Synchronizes before returning, so a notification posted afterwards finds the new value stored.
// The callers here pass int tags, which a double holds exactly: tag 1 goes in as 1.0.
void storeReal(const QString &key, double value)
{
    UserDefaults defaults;
    defaults.setReal(key, value);
    defaults.synchronize();
}

} // namespace

KXLawPreferences::KXLawPreferences(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(localized("PreferencesTitle"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    themaRadio_ = addRadioGroup(form, "PrefThemaLabel",
                                { { ThemaOne, "PrefThema1" }, { ThemaTwo, "PrefThema2" } });
    directionRadio_ = addRadioGroup(form, "PrefDirectionLabel",
                                    { { DirectionHorizontal, "PrefDirectionHorizontal" },
                                      { DirectionVertical, "PrefDirectionVertical" } });
    horeRadio_ = addRadioGroup(
        form, "PrefSplitLabel",
        { { HoreSideBySide, "PrefSplitSideBySide" }, { HoreStacked, "PrefSplitStacked" } });
    dualOpen_ = addRadioGroup(
        form, "PrefOpenModeLabel",
        { { OpenModeNewTab, "PrefOpenModeNewTab" }, { OpenModeSelectTab, "PrefOpenModeSelect" } });

    auto *fontRow = new QHBoxLayout;
    fontInfo_ = new QLabel(this);
    fontInfo_->setObjectName(QStringLiteral("fontInfo"));
    fontButton_ = new QPushButton(localized("PrefFontButton"), this);
    fontButton_->setObjectName(QStringLiteral("fontButton"));
    fontRow->addWidget(fontInfo_, 1);
    fontRow->addWidget(fontButton_);
    form->addRow(localized("PrefFontLabel"), fontRow);

    abbrTitle_ = new QLabel(this);
    abbrTitle_->setObjectName(QStringLiteral("abbrTitle"));
    layout->addWidget(abbrTitle_);
    auto *abbrForm = new QFormLayout;
    layout->addLayout(abbrForm);
    abbrSelect_ = addRadioGroup(
        abbrForm, nullptr,
        { { AbbrModeAbbreviation, "AbbrModeOn" }, { AbbrModeFullName, "AbbrModeOff" } });

    // idClicked fires for a user's click but not for setChecked, so loadControls can set the
    // buttons without storing the values again or posting notifications.
    connect(themaRadio_, &QButtonGroup::idClicked, this, &KXLawPreferences::themaAction);
    connect(directionRadio_, &QButtonGroup::idClicked, this, &KXLawPreferences::directionAction);
    connect(horeRadio_, &QButtonGroup::idClicked, this, &KXLawPreferences::horeAction);
    connect(dualOpen_, &QButtonGroup::idClicked, this, &KXLawPreferences::modeAction);
    connect(abbrSelect_, &QButtonGroup::idClicked, this, &KXLawPreferences::abbrAction);
    connect(fontButton_, &QPushButton::clicked, this, &KXLawPreferences::fontAction);
}

KXLawPreferences::~KXLawPreferences() = default;

// Makes one row of radio buttons whose group ids are the setting tags, so checkedId and idClicked
// yield the value to store without a mapping. The buttons share this dialog as parent, which Qt
// would treat as one exclusive set; the separate group keeps each row's choice independent. A null
// labelKey lets the row span the form.
QButtonGroup *
KXLawPreferences::addRadioGroup(QFormLayout *form, const char *labelKey,
                                std::initializer_list<std::pair<int, const char *>> buttons)
{
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    auto *row = new QHBoxLayout;
    for (const auto &[tag, key] : buttons) {
        auto *button = new QRadioButton(localized(key), this);
        button->setObjectName(QString::fromLatin1(key));
        group->addButton(button, tag);
        row->addWidget(button);
    }
    row->addStretch(1);
    if (labelKey)
        form->addRow(localized(labelKey), row);
    else
        form->addRow(row);
    return group;
}

// An exclusive group refuses to uncheck its checked button, so exclusivity is switched off while
// the loop clears them. Afterwards checkedId is -1 until a button is chosen.
void KXLawPreferences::select(QButtonGroup *group, int tag)
{
    if (QAbstractButton *button = group->button(tag)) {
        button->setChecked(true);
        return;
    }
    // A stored tag no control carries selects nothing.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

void KXLawPreferences::loadControls()
{
    UserDefaults defaults;
    displayFontSize(normalFont());
    select(themaRadio_, defaults.integer(ThemaKey, ThemaTwo));
    select(directionRadio_, defaults.integer(DirectionKey, DirectionHorizontal));
    select(horeRadio_, defaults.integer(HoreDirectionKey, HoreSideBySide));
    select(dualOpen_, defaults.integer(OpenModeKey, OpenModeNewTab));
    int choice = AbbrModeAbbreviation;
    // The first load writes the default mode out, so the key exists from then on; the other radio
    // settings just fall back to their defaults while absent.
    if (!defaults.contains(AbbrModeKey)) {
        defaults.setInteger(AbbrModeKey, AbbrModeAbbreviation);
        defaults.synchronize();
    } else {
        choice = defaults.integer(AbbrModeKey, AbbrModeAbbreviation);
    }
    abbrTitle_->setText(localized("AddOnAbbr"));
    select(abbrSelect_, choice);
}

void KXLawPreferences::orderFront()
{
    loadControls();
    show();
    raise();
    activateWindow();
}

void KXLawPreferences::fontAction()
{
    // The chooser is made on first use and kept, so the connection is made once and changeFont
    // runs once per accepted font.
    if (!fontPanel_) {
        fontPanel_ = new QFontDialog(this);
        fontPanel_->setObjectName(QStringLiteral("fontPanel"));
        connect(fontPanel_, &QFontDialog::fontSelected, this, &KXLawPreferences::changeFont);
    }
    // The chooser finds a family only by the name it lists, which may be the localized one.
    QFont current = normalFont();
    current.setFamily(DefaultFonts::listedFamily(current.family()));
    fontPanel_->setCurrentFont(current);
    fontPanel_->show();
    fontPanel_->raise();
    fontPanel_->activateWindow();
}

void KXLawPreferences::changeFont(const QFont &font)
{
    displayFontSize(font);
    UserDefaults defaults;
    defaults.setString(NormalFontNameKey, font.family());
    defaults.setReal(NormalFontSizeKey, font.pointSizeF());
    defaults.synchronize();
    // Emitted after the store, so a receiver that reads the normal font from the settings gets the
    // new one.
    emit fontChanged();
}

QString KXLawPreferences::fontDescription(const QFont &font)
{
    return font.family() + formatText(QStringLiteral(" - %3.1f"), { font.pointSizeF() });
}

void KXLawPreferences::displayFontSize(const QFont &font)
{
    fontInfo_->setText(fontDescription(font));
}

// Keeps the current small font's family when isSmallFontSize accepts the size. Otherwise both
// family and size go back to the default small font, so a refused size also replaces a stored
// family.
void KXLawPreferences::changeSmallFont(double size)
{
    QFont font;
    if (isSmallFontSize(size)) {
        font = smallFont();
        font.setPointSizeF(size);
    } else {
        font = DefaultFonts::smallFont();
    }
    UserDefaults defaults;
    defaults.setString(SmallFontNameKey, font.family());
    defaults.setReal(SmallFontSizeKey, font.pointSizeF());
    defaults.synchronize();
}

void KXLawPreferences::themaAction(int tag)
{
    storeReal(ThemaKey, tag);
    NotificationBus::instance().post(KXLawChangeThemaNotification);
}

// Posts the same notification as themaAction, so its name does not tell receivers which of the two
// settings changed.
void KXLawPreferences::directionAction(int tag)
{
    storeReal(DirectionKey, tag);
    NotificationBus::instance().post(KXLawChangeThemaNotification);
}

void KXLawPreferences::horeAction(int tag)
{
    UserDefaults defaults;
    defaults.setInteger(HoreDirectionKey, tag);
    defaults.synchronize();
    NotificationBus::instance().post(KXLawChangeHoreDirectionNotification);
}

void KXLawPreferences::modeAction(int tag)
{
    storeReal(OpenModeKey, tag);
}

void KXLawPreferences::abbrAction(int tag)
{
    storeReal(AbbrModeKey, tag);
    // The flag comes from the checked button, which Qt has already switched when idClicked
    // arrives. It is set before the post so that a receiver running during it sees the new mode.
    gAbbrName = abbrMode() == AbbrModeAbbreviation;
    NotificationBus::instance().post(KXLawSearchNotification);
}

// Gives the tag handed to addRadioGroup, or -1 when no button is checked, as before the first
// loadControls or after a stored tag that no button carries.
int KXLawPreferences::selectedThema() const
{
    return themaRadio_->checkedId();
}

int KXLawPreferences::selectedDirection() const
{
    return directionRadio_->checkedId();
}

int KXLawPreferences::abbrMode() const
{
    return abbrSelect_->checkedId();
}

int KXLawPreferences::openMode() const
{
    return storedOpenMode();
}

} // namespace jurnith
