// The kana index: the kana a user picked from the index page and the kana a link names.
#include "panes/search/KanaIndex.h"

#include "platform/LawLinkRequest.h"

#include <QUrl>

namespace jurnith {

std::optional<QString> KanaPicker::searchKana() const
{
    if (first_.isEmpty())
        return std::nullopt;
    return first_ + second_;
}

QString KanaPicker::pick(const QString &kana)
{
    if (first_.isEmpty())
        first_ = kana;
    else
        second_ = kana;
    return *searchKana();
}

std::optional<QString> KanaPicker::takeBack()
{
    if (second_.isEmpty()) {
        first_.clear();
        return std::nullopt;
    }
    second_.clear();
    return first_;
}

std::optional<QString> kanaOfIndexLink(const QString &address)
{
    // Decoding twice is harmless: a kana holds no "%".
    const QString decoded = QUrl::fromPercentEncoding(address.toUtf8());
    for (const LawLinkRequest &request : LawLinkRequest::classify(decoded)) {
        if (request.kind != LawLinkRequest::LawLink || !request.value.startsWith(u':'))
            continue;
        const QString kana = request.value.mid(1);
        if (!kana.isEmpty())
            return kana;
    }
    return std::nullopt;
}

QString kanaSearchPattern(const QString &kana)
{
    return kana + u'%';
}

} // namespace jurnith
