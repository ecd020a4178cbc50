// AppServices: the app-wide objects below the windows, as panes, viewers and windows reach them.
#include "AppServices.h"

#include "AppGlobals.h"
#include "KXLawHistoryBookmarkController.h"
#include "KXLawMyCategoryObject.h"
#include "PreferenceSettings.h"
#include "StyleSheetWriter.h"
#include "UserListStore.h"
#include "db/LawAbbrSql.h"
#include "platform/AppFolders.h"
#include "platform/DefaultFonts.h"
#include "platform/UserDefaults.h"

#include <optional>

namespace jurnith {

namespace {

// Set by the constructor and cleared by the destructor without a lock, so neither may overlap with
// a call of current() on another thread.
AppServices *currentServices = nullptr;

} // namespace

// The list store gets a function instead of a pointer: each call asks userSql() afresh, so a user
// database that was closed or reopened is seen as it is now.
AppServices::AppServices()
    : circledNumbers_(std::make_unique<CircledNumbers>())
    , userLists_(std::make_unique<UserListStore>([this] { return userSql(); }))
{
    currentServices = this;
}

AppServices::~AppServices()
{
    // When a later instance has registered itself, its registration stays.
    if (currentServices == this)
        currentServices = nullptr;
}

AppServices *AppServices::current()
{
    return currentServices;
}

QString AppServices::horeBaseDatabasePath()
{
    if (currentServices)
        return currentServices->lawDatabasePaths_.horeSql;
    return AppFolders::lawDataFolder() + QStringLiteral("/hore_base.db");
}

namespace {

struct StyleSheetFont
{
    QString name;
    double size;
};

// The stored font counts only as a pair. With just a name or just a size in the defaults, both are
// ignored, so a chosen font is not combined with a size nobody chose for it.
StyleSheetFont styleSheetFont(const UserDefaults &defaults)
{
    if (defaults.contains(PreferenceSettings::NormalFontNameKey)
        && defaults.contains(PreferenceSettings::NormalFontSizeKey)) {
        return { defaults.string(PreferenceSettings::NormalFontNameKey),
                 DefaultFonts::normalPointSize(defaults.real(PreferenceSettings::NormalFontSizeKey,
                                                             DefaultFonts::NormalPointSize)) };
    }
    return { DefaultFonts::minchoFamily(), DefaultFonts::NormalPointSize };
}

// No value tells templateName that nothing usable is stored, which a plain 0 could not.
std::optional<int> optionalInteger(const UserDefaults &defaults, const QString &key)
{
    if (!defaults.contains(key))
        return std::nullopt;
    qint64 value = 0;
    if (!UserDefaults::toInteger(defaults.variant(key), &value))
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

// The cache path must be set first: while gCachePathString is empty, the target would be
// "/KXLawBrowser.css" in the root folder.
bool AppServices::copyCSS()
{
    const UserDefaults defaults;
    const QString name
        = StyleSheetWriter::templateName(optionalInteger(defaults, QStringLiteral("Thema")),
                                         optionalInteger(defaults, QStringLiteral("Direction")));
    const StyleSheetFont font = styleSheetFont(defaults);
    const bool page = StyleSheetWriter::write(
        name, gCachePathString + QStringLiteral("/KXLawBrowser.css"), font.name, font.size);
    // Called before the results are combined; inside the && it would be skipped whenever the page
    // stylesheet failed.
    const bool tate = copyCSSForTate();
    return page && tate;
}

// The template is fixed here, so of the defaults only the font matters, not "Thema" or
// "Direction".
bool AppServices::copyCSSForTate()
{
    const UserDefaults defaults;
    const StyleSheetFont font = styleSheetFont(defaults);
    return StyleSheetWriter::write(QString::fromLatin1(StyleSheetWriter::TateTemplate),
                                   gCachePathString + QStringLiteral("/KXLawBrowserTate.css"),
                                   font.name, font.size);
}

} // namespace jurnith
