// Page files: atomic writes, and folder addresses that survive spaces, "#" and "%".
#include "platform/PageFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Checks the two helpers for page files: folderFileAddress, which turns a folder path into a file
// URL ending in a slash, and writePageFile, which stores a text and reports whether it could. The
// address is tested both as text and by resolving a file name appended to it.
TEST(FolderFileAddress, NamesTheFolderWhateverItsCharacters)
{
    struct Case
    {
        QString folder;
        QString address;
    };
    // An unescaped "#" would start a URL fragment and a bare "%" an escape, so they become %23 and
    // %25. A trailing slash is not doubled, and an empty folder gives an empty address.
    const Case cases[] = {
        { "/data/KanpouDB/Image", "file:///data/KanpouDB/Image/" },
        { "/data/Image/", "file:///data/Image/" },
        { "/my data/#1/100%/Image", "file:///my%20data/%231/100%25/Image/" },
        { QString::fromUtf8("/法令/画像"), "file:///%E6%B3%95%E4%BB%A4/%E7%94%BB%E5%83%8F/" },
        { "", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(folderFileAddress(c.folder), c.address) << c.folder.toStdString();
        if (c.folder.isEmpty())
            continue;
        // A file name put behind it resolves to the file in that folder.
        QString folder = c.folder;
        if (!folder.endsWith(u'/'))
            folder += u'/';
        EXPECT_EQ(QUrl(c.address + "zu.png").toLocalFile(), folder + "zu.png");
    }
}

TEST(WritePageFile, ReplacesTheFileOrLeavesItAndSaysSo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("kanpou_1.html");
    ASSERT_TRUE(writePageFile(path, QString::fromUtf8("<p>一</p>")));
    ASSERT_TRUE(writePageFile(path, QString::fromUtf8("<p>二</p>")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8("<p>二</p>"));
    // The parent folder "missing" does not exist, so the write must answer false.
    EXPECT_FALSE(writePageFile(folder.filePath("missing/kanpou_2.html"), "x"));
}

} // namespace
} // namespace jurnith
