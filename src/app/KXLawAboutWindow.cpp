// The about window: the application's version and the dates of the installed law and gazette data.
#include "KXLawAboutWindow.h"

#include "AboutDateText.h"
#include "db/LawKanpouSql.h"
#include "db/LawSql.h"
#include "platform/AppFolders.h"
#include "platform/AppVersion.h"
#include "platform/Localized.h"
#include "services/AppServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace jurnith {

// Builds a window with the application's name, its version and the data dates, the last two left
// empty until aboutAction fills them. aboutAction takes the paths and database objects from the
// current AppServices, lets isInstalledSample judge the law-data path, and hands the results to
// detailText. The text helpers are static and work without a window. The dates are read afresh
// each time aboutAction runs.
KXLawAboutWindow::KXLawAboutWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(localized("AboutMenuItem"));
    auto *layout = new QVBoxLayout(this);
    aboutLabel_ = new QLabel(QCoreApplication::applicationName(), this);
    QFont big = aboutLabel_->font();
    // Scales the default size, so the name follows the user's font: 10 points become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    aboutLabel_->setFont(big);
    aboutLabel_->setAlignment(Qt::AlignCenter);
    aboutVersion_ = new QLabel(this);
    aboutVersion_->setAlignment(Qt::AlignCenter);
    aboutDetail_ = new QTextEdit(this);
    aboutDetail_->setReadOnly(true);
    aboutDetail_->setTextInteractionFlags(Qt::NoTextInteraction);
    aboutDetail_->setFrameShape(QFrame::NoFrame);
    aboutDetail_->setMinimumSize(360, 110);
    layout->addWidget(aboutLabel_);
    layout->addWidget(aboutVersion_);
    layout->addWidget(aboutDetail_);
}

bool KXLawAboutWindow::isInstalledSample(const QString &horeSqlPath)
{
    if (horeSqlPath.isEmpty())
        return false;
    // Canonical paths resolve links and "..", so one file reached by two routes compares equal.
    // Both are empty when the target does not exist; an empty folder is ruled out below, as the
    // prefix would shrink to "/" and match every absolute path.
    const QString share = QDir(AppFolders::installedShareFolder()).canonicalPath();
    const QString file = QFileInfo(horeSqlPath).canonicalFilePath();
    // The added slash keeps a sibling folder out: /opt/share2/x does not start with /opt/share/.
    return !share.isEmpty() && file.startsWith(share + u'/');
}

QString KXLawAboutWindow::detailText(LawSql *lawSql, LawKanpouSql *kanpouSql, bool sampleLibrary)
{
    std::optional<std::string> adopted;
    if (lawSql) {
        // The date is copied into a string while the guard is held, so nothing after this block
        // reads through the returned pointer.
        auto lock = lawSql->guard();
        if (const char *date = lawSql->horeAdoptDate())
            adopted = std::string(date);
    }
    // The view points into `adopted`, which outlives the call. "2019-05-01" gives the key "Info
    // HoreDBR2" and era year 1 (2019 - 2018); no date gives 2011-08-01, thus "Info HoreDB" and
    // year 23 (2011 - 1988).
    const AboutDateLine line
        = AboutDateText::line(adopted ? std::optional<std::string_view>(*adopted) : std::nullopt);
    QString text = localizedFormat(line.key, { line.eraYear, line.month, line.day });
    std::optional<std::string> period;
    if (kanpouSql) {
        auto lock = kanpouSql->guard();
        period = kanpouSql->horePeriodDate();
    }
    // Without a gazette object or a period, an empty string fills the place, so the line is still
    // written.
    text += localizedFormat("Info KanpouDB",
                            { period ? QString::fromStdString(*period) : QString() });
    if (sampleLibrary)
        text += u'\n' + localized("SampleLibraryNote");
    return text;
}

QString KXLawAboutWindow::versionText()
{
    return localizedFormat("VersionMessage", { QString::fromLatin1(ApplicationVersion) });
}

void KXLawAboutWindow::aboutAction()
{
    aboutVersion_->setText(versionText());
    // May be null; the text then shows the starting date and an empty period.
    AppServices *services = AppServices::current();
    const QString horeSql = services ? services->lawDatabasePaths().horeSql : QString();
    aboutDetail_->setPlainText(detailText(services ? services->lawSql() : nullptr,
                                          services ? services->kanpouSql() : nullptr,
                                          isInstalledSample(horeSql)));
    // The size must be settled before the move, which subtracts half of it: on a screen centred at
    // 960,540 a 400 by 300 window goes to 761,391.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

} // namespace jurnith
