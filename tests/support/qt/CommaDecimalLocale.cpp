// A comma-decimal locale for the lifetime of an object, for tests of number formatting.
#include "CommaDecimalLocale.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <string_view>

namespace jurnith {

namespace {

const char *const LocaleName = "de_DE.UTF-8";

// Compiles the locale into folder unless it is there; concurrent test processes each compile
// into a staging folder of their own and the first rename wins.
void compileLocale(const QString &folder)
{
    const QString target = folder + u'/' + QLatin1String(LocaleName);
    if (QFileInfo(target).isDir() || !QDir().mkpath(folder))
        return;
    QTemporaryDir staging(folder + QStringLiteral("/staging-XXXXXX"));
    if (!staging.isValid())
        return;
    const QString made = staging.filePath(QLatin1String(LocaleName));
    if (QProcess::execute(QStringLiteral("localedef"),
                          { QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                            QStringLiteral("UTF-8"), made })
        == 0)
        QDir().rename(made, target);
}

} // namespace

CommaDecimalLocale::CommaDecimalLocale()
{
    if (!std::setlocale(LC_NUMERIC, LocaleName)) {
        const QString folder = QStringLiteral(JB_BINARY_DIR "/test-locales");
        compileLocale(folder);
        qputenv("LOCPATH", folder.toUtf8());
        std::setlocale(LC_NUMERIC, LocaleName);
    }
    active_ = std::localeconv()->decimal_point == std::string_view(",");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    qunsetenv("LOCPATH");
    QLocale::setDefault(QLocale::c());
}

} // namespace jurnith
