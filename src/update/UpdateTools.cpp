// Version arithmetic and window measurements of the updates.
#include "UpdateTools.h"

#include <QDebug>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QToolBar>

namespace jurnith::UpdateTools {

namespace {

// The integer a text begins with (an optional sign, then digits); 0 without digits. Digits past
// the eighteenth are ignored, so no value overflows.
qint64 leadingInteger(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    int digits = 0;
    // Eighteen nines are below the largest qint64, about 9.22e18, so neither the accumulation nor
    // the negation can overflow.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && digits < 18; ++i, ++digits)
        value = value * 10 + (text[i].unicode() - u'0');
    return negative ? -value : value;
}

} // namespace

VersionWeight weightNumber(QStringView version)
{
    VersionWeight weight { 0, 0, 0 };
    qsizetype index = 0;
    // Empty parts are dropped and do not count as zero: "1..2" gives {1, 2, 0}. Parts that are
    // missing at the end stay 0, so "2.1" equals "2.1.0", and "1.4b2" gives {1, 4, 0}.
    for (QStringView part : version.split(u'.', Qt::SkipEmptyParts)) {
        if (index == qsizetype(weight.size()))
            break;
        weight[size_t(index++)] = leadingInteger(part);
    }
    return weight;
}

qint64 weightNumberForHore(QStringView text)
{
    if (text.size() != 7 || text[0] != u'H')
        return 0;
    qint64 weight = 0;
    // The shift falls from 20 to 0 in steps of four bits. "H310401" gives 0x310401, which is
    // 3212289. A character that is not a decimal digit adds 0, letters A to F included.
    for (int k = 1; k <= 6; ++k)
        weight += leadingInteger(text.mid(k, 1)) << (20 - 4 * (k - 1));
    return weight;
}

std::optional<QString> packageVersion(const QString &package)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    // The arguments go to the tool as a list without a shell, so spaces or quotes in the package
    // path need no escaping.
    tool.start(QStringLiteral("dpkg-deb"), { QStringLiteral("-f"), package, QStringLiteral("Version") });
    // The wait also returns false when the tool could not be started. After a timeout the tool is
    // still running, so it is killed and given a second to end before the process object is
    // destroyed.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(1000);
        qWarning().noquote() << "dpkg-deb could not read" << package
                             << QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    const QString version = QString::fromUtf8(tool.read(256)).trimmed();
    // A Debian version: an optional epoch, digits first, then the letters the format allows.
    static const QRegularExpression valid(QStringLiteral("^([0-9]+:)?[0-9][A-Za-z0-9.+~-]*$"));
    // Empty output fails too, as a digit is required: "1:2.3-4" passes, "v2.0" does not.
    if (!valid.match(version).hasMatch())
        return std::nullopt;
    return version;
}

int titlebarHeight(const QWidget *window)
{
    if (!window)
        return 0;
    // The height difference holds the title bar and the bottom border; half the width difference
    // stands for that border. A frame of 808 by 637 around contents of 800 by 600 gives 37 - 4 =
    // 33.
    return qMax(0,
                window->frameGeometry().height() - window->geometry().height()
                    - (window->frameGeometry().width() - window->geometry().width()) / 2);
}

int toolbarHeight(const QMainWindow *window)
{
    if (!window)
        return 0;
    int height = 0;
    for (const QToolBar *toolBar : window->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        // A tool bar counts as visible only while its window is shown too, so the sum is 0 before
        // that.
        if (toolBar->isVisible()
            && window->toolBarArea(const_cast<QToolBar *>(toolBar)) == Qt::TopToolBarArea)
            height += toolBar->height();
    }
    return height;
}

} // namespace jurnith::UpdateTools
