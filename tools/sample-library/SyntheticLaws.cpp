// Generates laws for a library of any size.
#include "SyntheticLaws.h"

#include "KanjiNumber.h"
#include "ProvisionPhrases.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace jurnith {

namespace {

// Generates laws in three passes over the same vector. The first builds each law from its number
// i: the word tables give name, kana and abbreviations, and a ProvisionPhrases object made for
// that law supplies the varying numbers and the text. The second adds revisions to some laws in
// force, and the third links each law in force to earlier ones. The links need keys, names,
// abbreviations and revisions to be complete, so the passes can't be merged or reordered.
struct Word
{
    std::string_view text;
    std::string_view kana;
};

constexpr std::array<Word, 50> kPlaces = { {
    { "港湾", "こうわん" },
    { "河川", "かせん" },
    { "森林", "しんりん" },
    { "農地", "のうち" },
    { "漁港", "ぎょこう" },
    { "鉄道", "てつどう" },
    { "道路", "どうろ" },
    { "空港", "くうこう" },
    { "離島", "りとう" },
    { "山村", "さんそん" },
    { "都市", "とし" },
    { "地域", "ちいき" },
    { "海岸", "かいがん" },
    { "湖沼", "こしょう" },
    { "温泉", "おんせん" },
    { "砂防", "さぼう" },
    { "下水道", "げすいどう" },
    { "水道", "すいどう" },
    { "電気", "でんき" },
    { "ガス", "がす" },
    { "放送", "ほうそう" },
    { "郵便", "ゆうびん" },
    { "観光", "かんこう" },
    { "商店街", "しょうてんがい" },
    { "中小企業", "ちゅうしょうきぎょう" },
    { "医療", "いりょう" },
    { "介護", "かいご" },
    { "保育", "ほいく" },
    { "学校", "がっこう" },
    { "図書館", "としょかん" },
    { "博物館", "はくぶつかん" },
    { "文化財", "ぶんかざい" },
    { "食品", "しょくひん" },
    { "家畜", "かちく" },
    { "種苗", "しゅびょう" },
    { "肥料", "ひりょう" },
    { "船舶", "せんぱく" },
    { "航空機", "こうくうき" },
    { "自動車", "じどうしゃ" },
    { "建築物", "けんちくぶつ" },
    { "宅地", "たくち" },
    { "住宅", "じゅうたく" },
    { "公園", "こうえん" },
    { "墓地", "ぼち" },
    { "廃棄物", "はいきぶつ" },
    { "化学物質", "かがくぶっしつ" },
    { "電波", "でんぱ" },
    { "計量", "けいりょう" },
    { "統計", "とうけい" },
    { "気象", "きしょう" },
} };

constexpr std::array<Word, 40> kSubjects = { {
    { "整備", "せいび" },
    { "振興", "しんこう" },
    { "保全", "ほぜん" },
    { "管理", "かんり" },
    { "利用", "りよう" },
    { "安全確保", "あんぜんかくほ" },
    { "災害防止", "さいがいぼうし" },
    { "環境保全", "かんきょうほぜん" },
    { "情報化", "じょうほうか" },
    { "再生", "さいせい" },
    { "活性化", "かっせいか" },
    { "基盤強化", "きばんきょうか" },
    { "品質確保", "ひんしつかくほ" },
    { "適正化", "てきせいか" },
    { "合理化", "ごうりか" },
    { "近代化", "きんだいか" },
    { "共同利用", "きょうどうりよう" },
    { "登録", "とうろく" },
    { "検査", "けんさ" },
    { "認証", "にんしょう" },
    { "調査", "ちょうさ" },
    { "監視", "かんし" },
    { "防災", "ぼうさい" },
    { "復興", "ふっこう" },
    { "維持", "いじ" },
    { "改良", "かいりょう" },
    { "普及", "ふきゅう" },
    { "研究開発", "けんきゅうかいはつ" },
    { "人材育成", "じんざいいくせい" },
    { "資金融通", "しきんゆうずう" },
    { "料金規制", "りょうきんきせい" },
    { "事業調整", "じぎょうちょうせい" },
    { "技術基準", "ぎじゅつきじゅん" },
    { "相互協力", "そうごきょうりょく" },
    { "標準化", "ひょうじゅんか" },
    { "統合", "とうごう" },
    { "広域連携", "こういきれんけい" },
    { "省力化", "しょうりょくか" },
    { "緊急対策", "きんきゅうたいさく" },
    { "特別措置", "とくべつそち" },
} };

// Keeps the names of the laws that share a place and a subject apart.
constexpr std::array<Word, 20> kQualifiers = { {
    { "", "" },
    { "特定", "とくてい" },
    { "広域", "こういき" },
    { "地方", "ちほう" },
    { "国際", "こくさい" },
    { "緊急", "きんきゅう" },
    { "総合", "そうごう" },
    { "公共", "こうきょう" },
    { "特別", "とくべつ" },
    { "臨時", "りんじ" },
    { "先進", "せんしん" },
    { "共同", "きょうどう" },
    { "小規模", "しょうきぼ" },
    { "大規模", "だいきぼ" },
    { "新", "しん" },
    { "基幹", "きかん" },
    { "広報", "こうほう" },
    { "沿岸", "えんがん" },
    { "都市圏", "としけん" },
    { "次世代", "じせだい" },
} };

// The entry at index 0 of kStyles stays empty so that a type code can be used as the index without
// subtracting one.
struct TypeStyle
{
    std::string_view suffix;
    std::string_view kana;
    std::string_view abbreviation;
    std::string_view abbreviationKana;
    std::string_view institution;
};

// By law-type code 1-10.
constexpr std::array<TypeStyle, 11> kStyles = { {
    {},
    { "基本憲章", "きほんけんしょう", "憲章", "けんしょう", "憲章" },
    { "法", "ほう", "法", "ほう", "法律" },
    { "ニ関スル件", "にかんするけん", "勅令", "ちょくれい", "勅令" },
    { "法施行令", "ほうしこうれい", "令", "れい", "政令" },
    { "法施行規則", "ほうしこうきそく", "則", "そく", "内閣府令" },
    { "手続規則", "てつづききそく", "手規", "てき", "最高裁判所規則" },
    { "に関する協定", "にかんするきょうてい", "協定", "きょうてい", "条約" },
    { "事務取扱訓令", "じむとりあつかいくんれい", "訓", "くん", "訓令" },
    { "基準告示", "きじゅんこくじ", "告示", "こくじ", "告示" },
    { "関係資料", "かんけいしりょう", "資料", "しりょう", "参考資料" },
} };

// The Western year is baseYear plus the year of the era: era 3, year 21 is 1925 + 21 = 1946.
// Entries stand in era order, so era e is at index e - 1 and the era after it at index e.
struct EraSpan
{
    int era;
    int firstYear;
    int years;
    int baseYear;
};
constexpr std::array<EraSpan, 5> kEraSpans = { {
    { 1, 1, 45, 1867 },
    { 2, 1, 15, 1911 },
    { 3, 1, 64, 1925 },
    { 4, 1, 31, 1988 },
    { 5, 1, 8, 2018 },
} };

std::string isoDate(int year, int month, int day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

} // namespace

void SyntheticLaws::append(std::vector<LawText> &laws, int count,
                           const std::vector<int> &categories)
{
    const std::size_t first = laws.size();
    // 50 places times 40 subjects: a block of 2000 laws uses each pair once.
    const int combinations = int(kPlaces.size() * kSubjects.size());
    for (int i = 0; i < count; ++i) {
        // Each law gets its own object, built from its number. Adding or moving a draw below
        // changes the later values of the same law.
        ProvisionPhrases phrases(std::uint64_t(i) + 1);
        LawText law;
        law.source = "synthetic";
        law.key = "syn" + std::to_string(i + 1);
        // Ten divides the 50 places, so i % 10 alone would tie a place to one type for good.
        // Adding the block number moves every place on to the next type in the next block.
        law.type = 1 + (i / combinations + i) % 10;
        const TypeStyle &style = kStyles[std::size_t(law.type)];
        const Word &place = kPlaces[std::size_t(i % int(kPlaces.size()))];
        const Word &subject
            = kSubjects[std::size_t(i / int(kPlaces.size()) % int(kSubjects.size()))];
        const int block = i / combinations;
        const Word &qualifier = kQualifiers[std::size_t(block) % kQualifiers.size()];
        // For i = 2053 the block is 1, the place 農地, the subject 振興 and the type 5, which gives
        // 特定農地振興法施行規則.
        law.name = std::string(qualifier.text) + std::string(place.text) + std::string(subject.text)
            + std::string(style.suffix);
        law.kana = std::string(qualifier.kana) + std::string(place.kana) + std::string(subject.kana)
            + std::string(style.kana);
        // From i = 40000 the qualifiers start again and, as 20 blocks shift the type by a multiple
        // of ten, whole names repeat. The subtitle then tells them apart: block 20 gets 第二次.
        if (block >= int(kQualifiers.size()))
            law.nameSub
                = "（第" + KanjiNumber::numeral(block / int(kQualifiers.size()) + 1) + "次）";
        else if (i % 10 == 1 || i % 97 == 3 || i % 97 == 4)
            law.nameSub = "（暫定措置）";
        // Six bytes are two kanji in UTF-8, so 安全確保 becomes 安全. A subject starting with characters
        // of another byte length would be cut in the middle of one.
        const std::string abbreviation = std::string(qualifier.text) + std::string(place.text)
            + std::string(subject.text).substr(0, 6) + std::string(style.abbreviation);
        const std::string abbreviationKana = std::string(qualifier.kana) + std::string(place.kana)
            + std::string(style.abbreviationKana);
        law.abbreviations.push_back({ abbreviation, abbreviationKana });
        // Some laws carry all seven abbreviations.
        static constexpr std::array<std::string_view, 6> variants
            = { "甲", "乙", "丙", "丁", "戊", "己" };
        // The six variants follow the plain abbreviation, which must stay first because the links
        // in the last pass take the front one. All of them share one kana.
        for (std::size_t n = 0; i % 10 == 1 && n < variants.size(); ++n)
            law.abbreviations.push_back(
                { abbreviation + std::string(variants[n]), abbreviationKana });
        // Imperial ordinances belong to the eras before 1947.
        const int era = law.type == 3 ? 1 + phrases.below(3) : 1 + phrases.below(5);
        const EraSpan &span = kEraSpans[std::size_t(era - 1)];
        // Era 3 runs past 1946, so type 3 stops at its year 21.
        const int yearLimit = law.type == 3 && era == 3 ? 21 : span.years;
        const int year = span.firstYear + phrases.below(yearLimit);
        law.published
            = { era, year,
                isoDate(span.baseYear + year, 1 + phrases.below(12), 1 + phrases.below(28)),
                std::string(style.institution), 1 + i % 9000 };
        law.institution1 = law.type == 5 ? 10 + phrases.below(20) : 0;
        law.institution2 = 0;
        // The amendment is taken from the following era, so era 5 is excluded: it has no next
        // entry in kEraSpans. The draw stands first in the condition so that it is made for every
        // law, whatever i is.
        if ((phrases.below(3) == 0 || i % 97 == 3) && era < 5) {
            const EraSpan &lastSpan = kEraSpans[std::size_t(era)];
            const int lastYear = 1 + phrases.below(lastSpan.era == 5 ? 7 : lastSpan.years);
            law.lastAmended = LawNumberText { lastSpan.era, lastYear,
                                              isoDate(lastSpan.baseYear + lastYear, 3, 31), "法律",
                                              1 + phrases.below(80) };
            law.summaries.push_back(
                { law.lastAmended->date,
                  "<p>" + law.name + "の一部を改正し、手続の簡素化を図った。</p>" });
            law.summaries.push_back({ law.published.date,
                                      "<p>" + law.name + "を制定し、" + std::string(subject.text)
                                          + "に関する基本的な事項を定めた。</p>" });
        }
        law.category = categories.empty() ? 1 : categories[std::size_t(i) % categories.size()];
        // Type 7 takes the first category numbered 52 or higher in place of the rotating one; if
        // there is none, the rotating one stays.
        if (law.type == 7) {
            for (const int category : categories) {
                if (category >= 52) {
                    law.category = category;
                    break;
                }
            }
        }
        if (i % 97 == 3)
            law.status = LawText::Status::NotYetInForce;
        if (i % 97 == 4) {
            law.status = LawText::Status::Repealed;
            static constexpr std::array<std::string_view, 3> kinds = { "廃止", "失効", "効力喪失" };
            // Steps through the three kinds: i = 4, 101 and 198 give 廃止, 失効 and 効力喪失.
            law.repealKind = std::string(kinds[std::size_t(i / 97) % 3]);
            law.repealDate = "2020-03-31";
        }
        int articles = 4 + phrases.below(50);
        // One law in each block of 2000, beginning with i = 7, is very long.
        if (i % 2000 == 7)
            articles = 1500 + phrases.below(300);
        if (articles >= 40) {
            // The value 1 only keeps the division below valid; shorter laws pass 0 as the number
            // of parts. With 1500 articles the call gets 8, 15 and 12, with 40 articles it gets 0,
            // 3 and 12.
            const int parts = articles >= 1000 ? 8 : 1;
            phrases.appendBody(law, articles >= 1000 ? parts : 0, articles / 12 / parts, 12);
        }
        // The divisions give about the number asked for; articles at the end make up the rest.
        const auto written = std::count_if(law.body.begin(), law.body.end(), [](const auto &entry) {
            return std::holds_alternative<LawArticle>(entry);
        });
        // Laws under 40 articles skipped appendBody, so all their articles come from here. Either
        // way the body ends up with at least four, which the last pass relies on.
        if (written < articles)
            phrases.appendArticles(law, articles - int(written));
        phrases.appendSupplement(law);
        laws.push_back(std::move(law));
    }
    // Revisions first: the links of later laws name them.
    for (std::size_t i = first; i < laws.size(); ++i) {
        LawText &law = laws[i];
        // Here i is the position in the whole vector, not the number in the key; the two differ
        // when laws already held entries.
        if (law.status == LawText::Status::InForce && i % 13 == 5) {
            law.revisions.push_back(
                { 1,
                  0,
                  law.name + "の一部を改正する法律",
                  "令和九年四月一日施行",
                  { "<p>第一条中「主務大臣」を「内閣総理大臣」に改める。</p>",
                    "<p>第二条に次の一項を加える。</"
                    "p><p>２　前項の規定は、政令で定める場合には、適用しない。</p>" } });
        }
    }
    // Relations and links name the laws in force that precede each one.
    std::vector<std::size_t> inForce;
    // Points into laws, so nothing may be added to that vector during this loop.
    const LawText *revised = nullptr;
    for (std::size_t i = first; i < laws.size(); ++i) {
        LawText &law = laws[i];
        // Laws not in force are left out on both sides: they get no links and are never the target
        // of one.
        if (law.status != LawText::Status::InForce)
            continue;
        // The first law in force has no predecessor and stays without relations.
        if (!inForce.empty()) {
            ProvisionPhrases phrases(i * 7 + 3);
            const LawText &other = laws[inForce[std::size_t(phrases.below(int(inForce.size())))]];
            const LawText &weak = laws[inForce[std::size_t(phrases.below(int(inForce.size())))]];
            law.relations.push_back({ true, other.key });
            // Both draws can pick the same law, and for the second law in force they must, since
            // only one candidate exists. It then gets a single relation.
            if (weak.key != other.key)
                law.relations.push_back({ false, weak.key });
            // The result is dereferenced unchecked, so every generated body must hold an article.
            auto &firstArticle = std::get<LawArticle>(
                *std::find_if(law.body.begin(), law.body.end(), [](const auto &entry) {
                    return std::holds_alternative<LawArticle>(entry);
                }));
            std::string text = "この法律の運用に当たっては、[[id:" + other.key + "|" + other.name
                + "]]、[[name:" + weak.key + "#1:1|" + weak.name + "第一条]]及び[[abbr:" + other.key
                + "|" + other.abbreviations.front().text + "]]の趣旨に十分配慮しなければならない。";
            // Names the nearest earlier law with a revision; the 1 in the link is the number given
            // to that revision above.
            if (revised) {
                text += "[[rev:" + revised->key + ":1|" + revised->name
                    + "の改正]]の施行後も、同様とする。";
            }
            firstArticle.paragraphs.push_back({ text, {} });
        }
        // Both this and the entry in inForce are set after the links are written, so a law never
        // refers to itself.
        if (!law.revisions.empty())
            revised = &law;
        inForce.push_back(i);
    }
}

} // namespace jurnith
