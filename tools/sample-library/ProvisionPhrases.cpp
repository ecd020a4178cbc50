// Composes provisions in the phrasing of Japanese legislation.
#include "ProvisionPhrases.h"

#include "KanjiNumber.h"

#include <array>
#include <string_view>

namespace jurnith {

namespace {

// Fills fixed Japanese sentence patterns with words from the tables below to make the articles,
// chapters and supplementary provisions of a law. appendArticles() and appendBody() take the last
// numbers used in the body, continue from there and call article() for the text of each provision.
// One generator state drives the choices, so the text depends on the seed and on the exact order
// of draws and calls. lastArticle_ carries the previous article number into the next call, which
// lets a provision cite an earlier one.
struct Topic
{
    std::string_view chapter; // chapter title
    std::string_view act; // the act the provisions govern: 登録, 届出 ...
    std::string_view actor; // who does it
    std::string_view document; // what is filed
};

// Topics are picked by index, so reordering or resizing this table changes the text a given seed
// yields. appendSupplement() draws from it with the bound 12 written out, which has to follow the
// size.
constexpr std::array<Topic, 12> kTopics = { {
    { "登録", "登録", "事業者", "登録申請書" },
    { "届出", "届出", "設置者", "届出書" },
    { "許可", "許可", "申請者", "許可申請書" },
    { "計画の認定", "計画の認定", "事業者", "事業計画書" },
    { "指定機関", "指定", "申請者", "指定申請書" },
    { "検査", "検査", "管理者", "検査申請書" },
    { "帳簿及び報告", "報告", "事業者", "報告書" },
    { "資格", "資格の認定", "受験者", "認定申請書" },
    { "補助", "補助金の交付", "補助事業者", "交付申請書" },
    { "認可", "認可", "事業者", "認可申請書" },
    { "確認", "確認", "設置者", "確認申請書" },
    { "承認", "承認", "事業者", "承認申請書" },
} };

constexpr std::array<std::string_view, 6> kAuthorities = {
    "主務大臣", "都道府県知事", "市町村長", "国土交通大臣", "厚生労働大臣", "経済産業大臣",
};

constexpr std::array<std::string_view, 5> kClosingChapters = {
    "総則", "監督", "雑則", "罰則", "補則",
};

} // namespace

// The multiplier is odd, so different seeds give different start states; the added constant gives
// seed 0 a nonzero one.
ProvisionPhrases::ProvisionPhrases(std::uint64_t seed)
    : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
{
}

// The state moves by a fixed odd step and so takes all 2^64 values before it repeats; the rounds
// below scramble a copy. One extra call anywhere shifts the choices that follow it.
std::uint64_t ProvisionPhrases::next()
{
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    // These rounds carry high bits down into the low ones, which matters because below() takes a
    // remainder.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the number of the last part, chapter and article met, not a tally: a body that ends with
// article 12 is continued at 13. What the body lacks stays 0. Sections are passed over, as their
// numbers restart in each chapter.
ProvisionPhrases::Counters ProvisionPhrases::count(const LawText &law) const
{
    Counters counters;
    for (const auto &entry : law.body) {
        if (const auto *division = std::get_if<LawDivision>(&entry)) {
            if (division->level == 0)
                counters.parts = division->number;
            else if (division->level == 1)
                counters.chapters = division->number;
        } else {
            counters.articles = std::get<LawArticle>(entry).number;
        }
    }
    return counters;
}

LawArticle ProvisionPhrases::article(int number, int topicIndex, bool penal)
{
    // The remainder lets a caller pass an index beyond the table: 14 gives entry 2.
    const Topic &topic = kTopics[std::size_t(topicIndex) % kTopics.size()];
    const std::string act(topic.act);
    const std::string actor(topic.actor);
    const std::string document(topic.document);
    // Drawn before the form, and also for forms that name no authority. Moving it into the cases
    // would change the text of every seed.
    const std::string authority(kAuthorities[std::size_t(below(int(kAuthorities.size())))]);
    const auto earlierLink = [&](int target) {
        return "[[self:1:" + std::to_string(target) + "|" + KanjiNumber::articleTitle(target, 0)
            + "]]";
    };
    LawArticle article;
    article.number = number;
    // A penal article takes form 6 without a draw. Other articles draw 0 to 7, where 7 lands in
    // the default case and 6 can come up too.
    const int form = penal ? 6 : below(8);
    switch (form) {
    case 0:
        article.caption = act + "の申請";
        article.paragraphs.push_back(
            { actor + "は、" + act
                  + "を受けようとするときは、主務省令で定めるところにより、次に掲げる事項を記載した"
                  + document + "を" + authority + "に提出しなければならない。",
              { { 1, "氏名又は名称及び住所並びに法人にあっては、その代表者の氏名" },
                { 1, "事務所の名称及び所在地" },
                { 1, act + "に係る業務の内容" },
                { 1, "その他主務省令で定める事項" } } });
        article.paragraphs.push_back(
            { "前項の" + document + "には、主務省令で定める書類を添付しなければならない。", {} });
        break;
    case 1:
        article.caption = act + "の基準";
        article.paragraphs.push_back(
            { authority
                  + "は、前条の規定による申請があった場合において、その申請が次の各号のいずれにも適"
                    "合していると認めるときでなければ、"
                  + act + "をしてはならない。",
              { { 1, "業務を適確に遂行するに足りる経理的基礎及び技術的能力を有すること。" },
                { 1, "業務の実施の方法が主務省令で定める基準に適合すること。" },
                { 2, "業務の実施体制が整備されていること。" },
                { 2, "業務に関する記録が適正に保存されること。" } } });
        break;
    case 2:
        article.caption = "変更の届出";
        article.paragraphs.push_back(
            { actor + "は、" + act
                  + "に係る事項に変更があったときは、その日から三十日以内に、その旨を" + authority
                  + "に届け出なければならない。",
              {} });
        // With lastArticle_ at 5 the draw gives 1 to 4. At 1 the bound would be 0 and below()
        // would divide by zero, so the paragraph is left out.
        if (lastArticle_ > 1) {
            article.paragraphs.push_back({ earlierLink(1 + below(lastArticle_ - 1))
                                               + "の規定は、前項の規定による届出について準用する。",
                                           {} });
        }
        break;
    case 3:
        article.caption = act + "の取消し";
        // The second item cites an earlier article within the same bounds as form 2. With none to
        // cite it names this law as a whole, so the list keeps its three items.
        article.paragraphs.push_back(
            { authority + "は、" + actor + "が次の各号のいずれかに該当するときは、その" + act
                  + "を取り消し、又は期間を定めてその業務の全部若しくは一部の停止を命ずることができ"
                    "る。",
              { { 1, "偽りその他不正の手段により" + act + "を受けたとき。" },
                { 1,
                  lastArticle_ > 1
                      ? earlierLink(1 + below(lastArticle_ - 1)) + "の規定に違反したとき。"
                      : std::string("この法律の規定に違反したとき。") },
                { 1, "正当な理由がなく、次条の規定による命令に従わなかったとき。" } } });
        article.paragraphs.push_back({ authority
                                           + "は、前項の規定による処分をしたときは、遅滞なく、その"
                                             "旨を公示しなければならない。",
                                       {} });
        break;
    case 4:
        article.caption = "報告及び立入検査";
        article.paragraphs.push_back(
            { authority + "は、この法律の施行に必要な限度において、" + actor
                  + "に対し、その業務に関し報告をさせ、又はその職員に、" + actor
                  + "の事務所に立ち入り、帳簿、書類その他の物件を検査させることができる。",
              {} });
        article.paragraphs.push_back({ "前項の規定により立入検査をする職員は、その身分を示す証明書"
                                       "を携帯し、関係者に提示しなければならない。",
                                       {} });
        article.paragraphs.push_back(
            { "第一項の規定による権限は、犯罪捜査のために認められたものと解釈してはならない。",
              {} });
        break;
    case 5:
        article.caption = "帳簿の備付け";
        article.paragraphs.push_back(
            { actor + "は、主務省令で定めるところにより、帳簿を備え、" + act
                  + "に関し主務省令で定める事項を記載し、これを保存しなければならない。",
              {} });
        break;
    case 6:
        article.caption = "罰則";
        // The prison term is 1 to 3 years; the fine runs from 50 to 300 in steps of 50, in units
        // of 10,000 yen.
        article.paragraphs.push_back(
            { "次の各号のいずれかに該当する者は、" + KanjiNumber::numeral(1 + below(3))
                  + "年以下の拘禁刑若しくは" + KanjiNumber::numeral(50 * (1 + below(6)))
                  + "万円以下の罰金に処し、又はこれを併科する。",
              { { 1, act + "を受けないで業務を行った者" },
                { 1, "偽りその他不正の手段により" + act + "を受けた者" } } });
        break;
    default:
        article.caption = "政令への委任";
        article.paragraphs.push_back({ "この章に定めるもののほか、" + act + "の手続その他" + act
                                           + "に関し必要な事項は、政令で定める。",
                                       {} });
        break;
    }
    // Set after the text is built, so a link drawn above points to an earlier article and not to
    // this one.
    lastArticle_ = number;
    return article;
}

void ProvisionPhrases::appendArticles(LawText &law, int count)
{
    // The parameter hides the method of the same name, hence this->. The numbers are read once,
    // before the loop makes the body grow.
    const Counters counters = this->count(law);
    const int topic = below(int(kTopics.size()));
    // The topic moves on with i / 7: articles 1 to 6 share the first one, then each group of seven
    // takes the next. article() wraps the index.
    for (int i = 1; i <= count; ++i)
        law.body.emplace_back(article(counters.articles + i, topic + i / 7));
}

void ProvisionPhrases::appendBody(LawText &law, int parts, int chaptersPerPart,
                                  int articlesPerChapter)
{
    Counters counters = this->count(law);
    // Lets the first new articles cite provisions already in the body. A drawn target can be any
    // number from 1 up, so the existing articles need to be numbered from 1 without gaps.
    lastArticle_ = counters.articles;
    static constexpr std::array<std::string_view, 8> partTitles = {
        "事業の規制", "保安の確保", "検査及び監督", "助成及び支援",
        "登録機関",   "特定事業",   "紛争の処理",   "雑則及び罰則",
    };
    // Without parts the loop still runs once, for the chapters, but adds no part heading.
    const int partCount = parts > 0 ? parts : 1;
    // Five steps through the twelve topics: no two chapters in a row share one.
    const int firstTopic = below(int(kTopics.size()));
    int chapterIndex = 0;
    for (int part = 0; part < partCount; ++part) {
        if (parts > 0) {
            const bool last = part == partCount - 1;
            // The remainder by 7 keeps the eighth title for the last part.
            LawDivision division { 0, ++counters.parts,
                                   std::string(last ? partTitles.back()
                                                    : partTitles[std::size_t(part) % 7]) };
            law.body.emplace_back(division);
        }
        for (int chapter = 0; chapter < chaptersPerPart; ++chapter) {
            // 5 and 12 share no factor, so twelve chapters in a row pass through all topics: from
            // 10 the order is 10, 3, 8, 1 and so on.
            const int topic = (firstTopic + 5 * chapterIndex++) % int(kTopics.size());
            // The last chapter of the last part gets the penal title and penal articles; its topic
            // still supplies the act they name.
            const bool closing = chapter == chaptersPerPart - 1 && part == partCount - 1;
            LawDivision division { 1, ++counters.chapters,
                                   closing ? std::string(kClosingChapters[3])
                                           : std::string(kTopics[std::size_t(topic)].chapter) };
            law.body.emplace_back(division);
            // A value of 10 gives 8 to 12 articles; the floor of 1 keeps a chapter from being
            // empty when the value is small.
            const int articles = std::max(1, articlesPerChapter - 2 + below(5));
            const int sections = articles >= 12 ? 2 + below(2) : 0;
            for (int i = 0; i < articles; ++i) {
                // For 13 articles in 3 sections the step is 13 / 3 + 1 = 5, so sections open at i
                // = 0, 5 and 10. Without the + 1 the step would be 4 and a fourth would open at
                // 12.
                if (sections > 0 && i % (articles / sections + 1) == 0) {
                    static constexpr std::array<std::string_view, 4> titles
                        = { "通則", "手続", "監督", "雑則" };
                    LawDivision section {
                        2, i / (articles / sections + 1) + 1,
                        std::string(titles[std::size_t(i / (articles / sections + 1)) % 4])
                    };
                    law.body.emplace_back(section);
                }
                law.body.emplace_back(article(++counters.articles, topic, closing));
            }
        }
    }
}

void ProvisionPhrases::appendSupplement(LawText &law)
{
    LawSupplement supplement;
    supplement.paragraphs.push_back({ "この法律は、公布の日から起算して六月を超えない範囲内において"
                                      "政令で定める日から施行する。",
                                      {} });
    // About half of the laws get this transitional paragraph. The act is drawn in that case alone,
    // so the two outcomes use up a different number of draws.
    if (below(2) == 0) {
        supplement.paragraphs.push_back(
            { "この法律の施行の際現に" + std::string(kTopics[std::size_t(below(12))].act)
                  + "を受けている者は、この法律の規定による" + "認定を受けた者とみなす。",
              {} });
    }
    law.supplements.push_back(std::move(supplement));
}

} // namespace jurnith
