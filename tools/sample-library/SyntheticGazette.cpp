// Generates gazette records for the generated libraries: amending notices of their laws.
#include "SyntheticGazette.h"

#include "KanjiNumber.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace jurnith {

namespace {

// Builds gazette records as amending notices in a fixed pattern: apart from the id, a record's
// content follows from its counter n and the list of laws, with no random draws. append takes the
// laws in rotation, gives eight records in a row the same date, and writes the HTML first because
// the plain text is derived from it. recordCount gives a number of records for a library size;
// append takes its count from the caller.
constexpr std::array<int, 5> kKinds = { 1, -1, 1, 2, 3 };
constexpr std::array<std::string_view, 5> kIssues
    = { "本紙第", "号外第", "本紙第", "特別号外第", "政府調達第" };
constexpr std::array<std::string_view, 6> kWords
    = { "届出", "許可", "検査", "報告", "登録", "指定" };

// Days from 2026-01-05 as YYYY-MM-DD, twelve months of 28 days: dates need only order.
std::string dateOf(int serial)
{
    // Serial 27 is 2026-01-28, 28 is 2026-02-01 and 336 is 2027-01-01.
    const int day = serial % 28 + 1;
    const int month = serial / 28 % 12 + 1;
    const int year = 2026 + serial / (28 * 12);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", std::min(year, 9999), month, day);
    return text;
}

} // namespace

int SyntheticGazette::recordCount(int lawCount)
{
    return std::max(5000, 2 * lawCount);
}

void SyntheticGazette::append(std::vector<GazetteRecord> &gazette, const std::vector<LawText> &laws,
                              int count)
{
    // The rotation below takes n modulo the number of laws, which must not be zero.
    if (laws.empty())
        return;
    // New ids are unique only if the last record holds the highest id.
    std::int64_t id = gazette.empty() ? 0 : gazette.back().id;
    for (int n = 0; n < count; ++n) {
        const LawText &law = laws[std::size_t(n) % laws.size()];
        GazetteRecord record;
        record.id = ++id;
        // Kind and issue prefix share the index n % 5, so the two tables must keep the same order
        // and length.
        record.kind = kKinds[std::size_t(n) % kKinds.size()];
        record.date = dateOf(n / 8);
        record.name = std::string(kIssues[std::size_t(n) % kIssues.size()])
            + KanjiNumber::numeral(n % 300 + 1) + "号";
        record.nameSub = "法律　" + law.name + "の一部を改正する法律";
        std::string &html = record.html;
        html = "<p class=\"kanpou-title\">" + record.nameSub + "をここに公布する。</p>\n";
        html += "<p>" + law.name + "の一部を次のように改正する。</p>\n";
        // Eight to twenty amending sentences: a record of one to three kilobytes.
        const int sentences = 8 + n % 13;
        for (int s = 0; s < sentences; ++s) {
            // Neighbouring words always differ: n = 0, s = 5 replaces 指定 with 届出.
            const std::string_view from = kWords[std::size_t(n + s) % kWords.size()];
            const std::string_view to = kWords[std::size_t(n + s + 1) % kWords.size()];
            html += "<p>第" + KanjiNumber::numeral(s * 3 + 1) + "条第"
                + KanjiNumber::numeral(s % 3 + 1) + "項中「" + std::string(from) + "」を「"
                + std::string(to) + "」に改め、同条に次の一項を加える。</p>\n";
        }
        html += "<p>附　則</p><p>この法律は、公布の日から起算して六月を経過した日から施行する。</"
                "p>\n";
        record.plain
            = record.name + "\n" + record.nameSub + "\n" + SampleLibrary::plainFromHtml(html);
        gazette.push_back(std::move(record));
    }
}

} // namespace jurnith
