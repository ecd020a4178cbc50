// The kana index: the kana a user picked from the index page and the kana a link names.
#pragma once

#include <QString>

#include <optional>

namespace jurnith {

// No kana, one kana (first) or two (first and second). A picked kana fills the first field, then
// the second, and from then on replaces the second; taking back empties the second, then the
// first.
class KanaPicker
{
public:
    const QString &first() const { return first_; }
    const QString &second() const { return second_; }
    // What to search for: both kana, or the first alone; nothing without a kana.
    std::optional<QString> searchKana() const;

    // A kana link followed: answers the kana to search for.
    QString pick(const QString &kana);
    // Takes back the last kana: answers the kana to search for again, or nothing when the first
    // went too (the list is to be emptied).
    std::optional<QString> takeBack();

private:
    QString first_;
    QString second_;
};

// The kana of an index link (escaped or decoded): the text after "glossen_ref:" (the scheme in any
// case, as law links are read), its percent escapes decoded as UTF-8; nothing for any other address
// or an empty kana.
std::optional<QString> kanaOfIndexLink(const QString &address);

// The LIKE pattern of a reading that begins with the kana.
QString kanaSearchPattern(const QString &kana);

} // namespace jurnith
