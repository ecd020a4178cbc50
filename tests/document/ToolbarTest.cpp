// The toolbar: every item has an icon, Help and Info open installed pages that exist.
#include "document/KXLawDocument.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Takes the file addresses the desktop would be asked to open.
class FileUrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

TEST(Toolbar, EveryItemHasAnIcon)
{
    KXLawDocument window;
    for (const char *identifier : { "SettingTool", "PrintTool", "HelpTool" }) {
        QAction *item = window.toolbarItem(QLatin1String(identifier));
        ASSERT_NE(item, nullptr) << identifier;
        EXPECT_FALSE(item->icon().isNull()) << identifier;
        EXPECT_FALSE(item->icon().pixmap(24).isNull()) << identifier;
    }
}

TEST(Toolbar, HelpAndInfoOpenInstalledPages)
{
    FileUrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    KXLawDocument window;
    window.showHelp();
    window.showInfo();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.urls.size(), 2);
    for (const QUrl &url : recorder.urls) {
        EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        EXPECT_TRUE(QFileInfo(url.toLocalFile()).isFile()) << url.toString().toStdString();
    }
    EXPECT_TRUE(recorder.urls[0].path().endsWith(QStringLiteral("/help/ja/index.html")));
    EXPECT_TRUE(recorder.urls[1].path().endsWith(QStringLiteral("/help/ja/about.html")));
    // No alert said that help cannot be opened.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox *>(widget), nullptr);
}

} // namespace
} // namespace jurnith

#include "ToolbarTest.moc"
