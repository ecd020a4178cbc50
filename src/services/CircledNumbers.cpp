// The tables that turn the circled-number references of law texts into characters or digits.
#include "CircledNumbers.h"

#include "platform/Localized.h"

#include <algorithm>

namespace jurnith {

QString CircledNumbers::reference(int n)
{
    // Circled 1 to 20 sit at U+2460 onwards, circled 21 to 35 at U+3251 onwards.
    const int codePoint = n <= 20 ? 0x2460 + (n - 1) : 0x3251 + (n - 21);
    return QStringLiteral("&#x%1;").arg(codePoint, 0, 16);
}

CircledNumbers::CircledNumbers()
    : CircledNumbers(localized("MaruSuji"), localized("ZenSuji"), localized("ZenHojoMaru"))
{
}

CircledNumbers::CircledNumbers(const QString &maruString, const QString &zenString,
                               const QString &zenHojoMaru)
    : maruString_(maruString)
    , zenString_(zenString)
    , zenHojoMaru_(zenHojoMaru)
{
    maruArray_.reserve(Count);
    for (int n = 1; n <= Count; ++n)
        maruArray_.append(reference(n));
}

QString CircledNumbers::convertMaru(const QString &text) const
{
    QString result = text;
    // A table shorter than the references (a missing translation) leaves those references.
    const int usable = std::min<int>(Count, static_cast<int>(maruString_.size()));
    for (int i = 0; i < usable; ++i) {
        const qsizetype at = result.indexOf(maruArray_.at(i));
        if (at >= 0)
            result.replace(at, maruArray_.at(i).size(), maruString_.at(i));
    }
    return result;
}

QString CircledNumbers::zenDigits(int n) const
{
    const auto digit = [this](int index) {
        return index < zenString_.size() ? QString(zenString_.at(index)) : QString();
    };
    if (n <= 9)
        return digit(n - 1);
    if (n == 10)
        return digit(0) + digit(9);
    if (n <= 19)
        return digit(0) + digit(n - 11);
    if (n == 20)
        return digit(1) + digit(9);
    return digit(1) + digit(n - 11);
}

QString CircledNumbers::convertMaruToZen(const QString &text) const
{
    // One pass that writes a new text: replacing in place moves the rest of the text at every
    // reference, which on a whole law page made thousands of moves of megabytes. No reference
    // is a prefix of another and no replacement holds a '&', so this gives what replacing each
    // reference in turn gives.
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    qsizetype at = text.indexOf(u'&');
    while (at >= 0) {
        qsizetype next = at + 1;
        for (int i = 0; i < Count; ++i) {
            const QString &entry = maruArray_.at(i);
            if (QStringView(text).mid(at).startsWith(entry)) {
                result.append(QStringView(text).mid(copied, at - copied));
                result.append(zenHojoMaru_);
                result.append(zenDigits(i + 1));
                copied = next = at + entry.size();
                break;
            }
        }
        at = text.indexOf(u'&', next);
    }
    if (copied == 0)
        return text;
    result.append(QStringView(text).mid(copied));
    return result;
}

} // namespace jurnith
