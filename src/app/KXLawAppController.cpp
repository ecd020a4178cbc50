// KXLawAppController: the application object's controller, holder of the app-wide objects.
#include "KXLawAppController.h"

#include "AppGlobals.h"
#include "StyleSheetWriter.h"
#include "platform/AppFolders.h"
#include "platform/DefaultFonts.h"
#include "platform/UserDefaults.h"

#include <QTemporaryDir>

#include <optional>

namespace jurnith {

KXLawAppController::KXLawAppController(QObject *parent)
    : QObject(parent)
{
    gAppController = this;
    gDarkRed = QColor::fromRgbF(0.8f, 0.0f, 0.0f, 1.0f);
    gDarkYellow = QColor::fromRgbF(0.25f, 0.25f, 0.0f, 1.0f);
}

KXLawAppController::~KXLawAppController()
{
    if (gAppController == this)
        gAppController = nullptr;
}

const CircledNumbers &KXLawAppController::circledNumbers() const
{
    // Made in the first launch step; a caller before it (a test) gets the tables made now.
    if (!circledNumbers_)
        const_cast<KXLawAppController *>(this)->circledNumbers_
            = std::make_unique<CircledNumbers>();
    return *circledNumbers_;
}

namespace {

struct StyleSheetFont
{
    QString name;
    double size;
};

StyleSheetFont styleSheetFont(const UserDefaults &defaults)
{
    if (defaults.contains(QStringLiteral("NormalFontName"))
        && defaults.contains(QStringLiteral("NormalFontSize"))) {
        return { defaults.string(QStringLiteral("NormalFontName")),
                 defaults.real(QStringLiteral("NormalFontSize"), DefaultFonts::NormalPointSize) };
    }
    return { DefaultFonts::minchoFamily(), DefaultFonts::NormalPointSize };
}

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

bool KXLawAppController::copyCSS()
{
    const UserDefaults defaults;
    const QString name
        = StyleSheetWriter::templateName(optionalInteger(defaults, QStringLiteral("Thema")),
                                         optionalInteger(defaults, QStringLiteral("Direction")));
    const StyleSheetFont font = styleSheetFont(defaults);
    const bool page = StyleSheetWriter::write(
        name, gCachePathString + QStringLiteral("/KXLawBrowser.css"), font.name, font.size);
    const bool tate = copyCSSForTate();
    return page && tate;
}

bool KXLawAppController::copyCSSForTate()
{
    const UserDefaults defaults;
    const StyleSheetFont font = styleSheetFont(defaults);
    return StyleSheetWriter::write(QString::fromLatin1(StyleSheetWriter::TateTemplate),
                                   gCachePathString + QStringLiteral("/KXLawBrowserTate.css"),
                                   font.name, font.size);
}

QString KXLawAppController::versionFromCredits(const QString &credits)
{
    const qsizetype open = credits.indexOf(u'<');
    if (open < 0)
        return {};
    const qsizetype close = credits.indexOf(u'>', open + 1);
    if (close < 0)
        return {};
    return credits.mid(open + 1, close - open - 1);
}

QString KXLawAppController::temporaryFolder() const
{
    if (!temporaryFolder_) {
        auto *self = const_cast<KXLawAppController *>(this);
        self->temporaryFolder_
            = std::make_unique<QTemporaryDir>(QDir::tempPath() + u'/' + AppFolders::makerPrefix()
                                              + QStringLiteral(".Glossen-XXXXXX"));
    }
    return temporaryFolder_->isValid() ? temporaryFolder_->path() : QString();
}

} // namespace jurnith
