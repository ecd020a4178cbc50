// KXLawPreferences: the preferences window and the fonts it gives the rest of the application.
#pragma once

#include "services/PreferenceSettings.h"

#include <QDialog>
#include <QFont>

class QButtonGroup;
class QFormLayout;
class QFontDialog;
class QLabel;
class QPushButton;

namespace jurnith {

class KXLawPreferences;
// The preferences window once made (non-owning; the application controller owns it).
extern KXLawPreferences *gLawPreferences;

// Every choice is stored at once in the settings and announced where others must react. The tags,
// keys and font readers are those of PreferenceSettings.
class KXLawPreferences : public QDialog, public PreferenceSettings
{
    Q_OBJECT

public:
    explicit KXLawPreferences(QWidget *parent = nullptr);
    ~KXLawPreferences() override;

    // Sets every control from the settings, then shows the window and makes it key.
    void orderFront();
    // Sets every control from the settings without showing the window.
    void loadControls();

    // Opens the font chooser on the current normal font.
    void fontAction();
    // Stores the chosen font as the normal font and shows it; the application rewrites the
    // stylesheets on fontChanged.
    void changeFont(const QFont &font);
    void displayFontSize(const QFont &font);
    void changeSmallFont(double size);

    void themaAction(int tag);
    void directionAction(int tag);
    void horeAction(int tag);
    void modeAction(int tag);
    void abbrAction(int tag);

    // The selected tags as they stand in the window.
    int selectedThema() const;
    int selectedDirection() const;
    int abbrMode() const;
    // The stored open mode (1 when absent), whether or not the window was ever shown.
    int openMode() const;

    // The line of the font field: display name, then " - " and the size with one decimal.
    static QString fontDescription(const QFont &font);

    QButtonGroup *themaRadio() const { return themaRadio_; }
    QButtonGroup *directionRadio() const { return directionRadio_; }
    QButtonGroup *horeRadio() const { return horeRadio_; }
    QButtonGroup *dualOpen() const { return dualOpen_; }
    QButtonGroup *abbrSelect() const { return abbrSelect_; }
    QLabel *fontInfo() const { return fontInfo_; }
    QLabel *abbrTitle() const { return abbrTitle_; }
    QPushButton *fontButton() const { return fontButton_; }
    QFontDialog *fontPanel() const { return fontPanel_; }

signals:
    void fontChanged();

private:
    QButtonGroup *addRadioGroup(QFormLayout *form, const char *labelKey,
                                std::initializer_list<std::pair<int, const char *>> buttons);
    static void select(QButtonGroup *group, int tag);

    QButtonGroup *themaRadio_ = nullptr;
    QButtonGroup *directionRadio_ = nullptr;
    QButtonGroup *horeRadio_ = nullptr;
    QButtonGroup *dualOpen_ = nullptr;
    QButtonGroup *abbrSelect_ = nullptr;
    QLabel *fontInfo_ = nullptr;
    QLabel *abbrTitle_ = nullptr;
    QPushButton *fontButton_ = nullptr;
    QFontDialog *fontPanel_ = nullptr;
};

} // namespace jurnith
