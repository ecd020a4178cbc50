// The title-number text with the words and numerals of the installed translation.
#include "LocalizedTitleNumbers.h"

#include "platform/Localized.h"

namespace jurnith {

TitleNumberText localizedTitleNumberText()
{
    // Each word becomes an owned UTF-8 copy, so nothing in the result points into the temporary
    // QString.
    const auto word = [](const char *key) { return localized(key).toStdString(); };
    TitleNumberWords words;
    words.dai = word("Dai");
    words.kou = word("Kou");
    words.gou = word("Gou");
    words.no = word("No");
    words.kanNumber = word("KanNumber");
    words.arabicNumber = word("ArabicNumber");
    words.kanJyu = word("KanJyu");
    words.kanHyaku = word("KanHyaku");
    words.kanSen = word("KanSen");
    words.kanGroupUnit = word("KanGroupUnit");
    words.titleNoSho = word("TitleNoSho");
    words.titleNoJyo = word("TitleNoJyo");
    words.titleNoMaegaki = word("TitleNoMaegaki");
    words.titleNoMokuji = word("TitleNoMokuji");
    // The words are moved into the result, which keeps the translation read by this call; after a
    // change of language, callers need a new object rather than one they stored.
    return TitleNumberText(std::move(words));
}

} // namespace jurnith
