// Version weights, the addresses updates may fetch, and the signature check of an update.
#include "update/UpdateTools.h"
#include "SigningKey.h"
#include "update/UpdateNetwork.h"
#include "update/UpdateSignature.h"

#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolBar>

#include <gmock/gmock.h>

namespace jurnith {
namespace {

TEST(UpdateToolsTest, VersionsCompareAsTuplesOfTheirFirstThreeParts)
{
    struct Case
    {
        const char *listed, *running;
        bool newer;
    };
    // Missing parts count as zero and a fourth is ignored. Empty parts are skipped: "1..7" weighs
    // as 1, 7, 0 and so beats "1.6"; read as 1, 0, 7 it would lose. "7b" still counts as 7, text
    // without digits does not beat "0", and a number too large for an integer must not wrap round
    // to a small one.
    for (const Case &c : { Case { "1.10.0", "1.9.9", true }, Case { "2.0", "1.99.99", true },
                           Case { "2.0.0", "1.100.0", true }, Case { "1.2.3.4", "1.2.3", false },
                           Case { "1.2.3", "1.2.3.9", false }, Case { "1..7", "1.6", true },
                           Case { "1.7.0", "1.7.0", false }, Case { "", "0.0.1", false },
                           Case { "1.7b.1", "1.7.0", true }, Case { "x.y", "0", false },
                           Case { "99999999999999999999.1", "1", true } }) {
        EXPECT_EQ(UpdateTools::weightNumber(QString::fromLatin1(c.listed))
                      > UpdateTools::weightNumber(QString::fromLatin1(c.running)),
                  c.newer)
            << c.listed << " vs " << c.running;
    }
    EXPECT_EQ(UpdateTools::weightNumber(u"1.2.3.4"), (UpdateTools::VersionWeight { 1, 2, 3 }));
}

TEST(UpdateToolsTest, DateCodesWeighByHexadecimalDigits)
{
    // The six digits are read as hexadecimal, so each decimal digit keeps its own four bits. The
    // number is not the decimal 310401, but the order of two codes is the same.
    EXPECT_EQ(UpdateTools::weightNumberForHore(u"H310401"), 0x310401);
    EXPECT_EQ(UpdateTools::weightNumberForHore(u"H000009"), 9);
    // An empty code, one digit too few, one too many and another leading letter all weigh 0, so
    // they cannot beat a valid date.
    for (const char16_t *other : { u"", u"H31040", u"H3104011", u"R310401" })
        EXPECT_EQ(UpdateTools::weightNumberForHore(other), 0);
}

TEST(UpdateToolsTest, ToolBarHeightCountsVisibleTopToolBars)
{
    QMainWindow window;
    EXPECT_EQ(UpdateTools::toolbarHeight(&window), 0);
    EXPECT_EQ(UpdateTools::toolbarHeight(nullptr), 0);
    EXPECT_EQ(UpdateTools::titlebarHeight(nullptr), 0);
    QToolBar *bar = window.addToolBar(QStringLiteral("tools"));
    bar->addAction(QStringLiteral("a"));
    // A tool bar counts as visible only once its window is shown, so the height is measured after
    // show().
    window.show();
    EXPECT_GT(UpdateTools::toolbarHeight(&window), 0);
    bar->hide();
    EXPECT_EQ(UpdateTools::toolbarHeight(&window), 0);
}

TEST(UpdateToolsTest, OnlySecureAddressesOrTheLoopbackAreFetched)
{
    // The loopback covers the whole 127 range and the IPv6 form, not just 127.0.0.1.
    for (const char *allowed : { "https://updates.example/list.plist", "http://127.0.0.1:8080/x",
                                 "http://localhost/x", "http://[::1]:9/x", "http://127.1.2.3/x" })
        EXPECT_TRUE(UpdateNetwork::isAllowed(QUrl(QString::fromLatin1(allowed)))) << allowed;
    for (const char *refused :
         { "http://updates.example/list.plist", "ftp://127.0.0.1/x", "file:///etc/passwd",
           "http://10.0.0.1/x", "https://", "", "http://localhost.example/x" })
        EXPECT_FALSE(UpdateNetwork::isAllowed(QUrl(QString::fromLatin1(refused)))) << refused;
    const std::optional<QNetworkRequest> request
        = UpdateNetwork::request(QUrl(QStringLiteral("https://updates.example/x")));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              int(QNetworkRequest::ManualRedirectPolicy)); // followed by UpdateTransfer
    // In Qt a transfer timeout of zero means none, so a stalled server could hold the request
    // open.
    EXPECT_GT(request->transferTimeout(), 0);
    EXPECT_EQ(
        UpdateNetwork::address(QStringLiteral("https://a.example"), QStringLiteral("/p.plist")),
        QUrl(QStringLiteral("https://a.example/p.plist")));
}

TEST(UpdateToolsTest, OnlyTheReleaseKeysSignatureOverTheWholeFileIsAccepted)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("update.zip");
    {
        // The inner block closes the file, which writes out its buffer before the signature is
        // made over the contents.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100000, 'u'));
    }
    test::SigningKey release, stranger;
    const QByteArray signature = release.signFile(path);
    ASSERT_FALSE(signature.isEmpty());
    EXPECT_TRUE(UpdateSignature::verifyFile(path, signature, release.publicKey()));
    // From here each check changes one thing against the accepted call above: the signer, the key,
    // the signature's form or length, the key's length, or the file. A refusal can then be put
    // down to that one change.
    EXPECT_FALSE(UpdateSignature::verifyFile(path, stranger.signFile(path), release.publicKey()));
    EXPECT_FALSE(UpdateSignature::verifyFile(path, signature, stranger.publicKey()));
    EXPECT_FALSE(UpdateSignature::verifyFile(path, "not base64!", release.publicKey()));
    // This is valid base64 but decodes to 10 bytes, where an Ed25519 signature has 64.
    EXPECT_FALSE(
        UpdateSignature::verifyFile(path, QByteArray(10, 'A').toBase64(), release.publicKey()));
    EXPECT_FALSE(UpdateSignature::verifyFile(path, signature, QByteArray(31, 'k')));
    EXPECT_FALSE(
        UpdateSignature::verifyFile(folder.filePath("none.zip"), signature, release.publicKey()));
    {
        QFile file(path);
        // A single byte after the first 100000 must spoil the signature, which shows that the end
        // of the file is covered as well.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("x");
    }
    EXPECT_FALSE(UpdateSignature::verifyFile(path, signature, release.publicKey()));
    EXPECT_EQ(UpdateSignature::publicKey().size(), 32); // the built-in key
}

} // namespace
} // namespace jurnith
