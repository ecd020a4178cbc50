// The application menu every main window carries.
#pragma once

class QMainWindow;
class QMenu;

namespace jurnith {

class KXLawAppController;

class KXLawMainMenu
{
public:
    // Adds the application menu (preferences, quit) to the window's menu bar; answers it.
    static QMenu *install(QMainWindow &window, KXLawAppController &controller);
};

} // namespace jurnith
