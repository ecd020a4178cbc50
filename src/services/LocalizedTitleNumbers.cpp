// The title-number text with the words and numerals of the installed translation.
#include "LocalizedTitleNumbers.h"

#include "platform/Localized.h"

namespace jurnith {

// Asks a lookup for a fixed set of keys and lays each usable answer over a default word set, which
// then goes into the returned object; the lookup is a parameter, so words can come from any
// source.
TitleNumberText localizedTitleNumberText()
{
    return titleNumberText([](const char *key) { return localized(key); });
}

TitleNumberText titleNumberText(const std::function<QString(const char *key)> &translate)
{
    // Starts with the built-in words, so a key that is skipped below needs no fallback of its own.
    TitleNumberWords words;
    const auto take = [&translate](const char *key, std::string &word) {
        const QString text = translate(key);
        // The comparison is exact and case-sensitive: "Kou" answered with "Kou" leaves words.kou
        // as it was. The stored text is UTF-8.
        if (!text.isEmpty() && text != QLatin1String(key))
            word = text.toStdString();
    };
    take("Dai", words.dai);
    take("Kou", words.kou);
    take("Gou", words.gou);
    take("No", words.no);
    take("KanNumber", words.kanNumber);
    take("ArabicNumber", words.arabicNumber);
    take("KanJyu", words.kanJyu);
    take("KanHyaku", words.kanHyaku);
    take("KanSen", words.kanSen);
    take("KanGroupUnit", words.kanGroupUnit);
    take("TitleNoSho", words.titleNoSho);
    take("TitleNoJyo", words.titleNoJyo);
    take("TitleNoMaegaki", words.titleNoMaegaki);
    take("TitleNoMokuji", words.titleNoMokuji);
    // Moving comes last, since the take calls write into words by reference.
    return TitleNumberText(std::move(words));
}

} // namespace jurnith
