// Version arithmetic of the update check and two window measurements of the update window.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class QMainWindow;
class QWidget;

namespace jurnith {

namespace UpdateTools {

// The first three parts of a dotted version, each by its leading integer; compared as a tuple,
// so 2.0.0 is newer than 1.100.0 and 1.2.3.4 counts as 1.2.3.
using VersionWeight = std::array<qint64, 3>;
VersionWeight weightNumber(QStringView version);

// "H" and six characters (a date code of the law data): each character's value in one hexadecimal
// digit, the first highest; any other text 0.
qint64 weightNumberForHore(QStringView text);

// The version a Debian package states in its control fields (dpkg-deb -f PACKAGE Version), or
// nothing when it cannot be read. Waits for the tool: call it off the window's thread.
std::optional<QString> packageVersion(const QString &package);

// The height of the window's title bar as the window system draws it; 0 for no window.
int titlebarHeight(const QWidget *window);
// The height of the window's visible tool bars at its top; 0 without one.
int toolbarHeight(const QMainWindow *window);

} // namespace UpdateTools

} // namespace jurnith
