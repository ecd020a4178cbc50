// One law of the sample library as its text file describes it, before it becomes page records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace jurnith {

struct LawNumberText
{
    int era = 0;
    int year = 0;
    std::string date; // YYYY-MM-DD
    std::string institution; // 法律, 政令, ...
    int number = 0;
};

struct LawItem
{
    int level = 1; // 1 item (一, 二), 2 sub-item (イ, ロ)
    std::string text;
};

struct LawParagraph
{
    std::string text;
    std::vector<LawItem> items;
};

struct LawArticle
{
    int number = 0;
    int branch = 0; // 2 for 第五条の二
    std::string caption; // without the parentheses
    std::vector<LawParagraph> paragraphs;
};

struct LawDivision
{
    int level = 0; // 0 part (編), 1 chapter (章), 2 section (節)
    int number = 0;
    std::string title;
};

struct LawSupplement
{
    std::string origin; // the amending law shown in parentheses; empty for the original
    std::string date;
    std::vector<LawParagraph> paragraphs; // provisions written without articles
    std::vector<LawArticle> articles;
};

struct LawRevision
{
    std::int64_t id = 0; // the number the law's texts use
    std::int64_t globalId = 0; // f_revision_id: numbered over the whole library
    std::string title;
    std::string description;
    std::vector<std::string> parts;
};

struct LawSummary
{
    std::string date;
    std::string text;
};

struct LawRelation
{
    bool strong = false;
    std::string key;
};

struct LawAbbreviation
{
    std::string text;
    std::string kana;
};

struct LawText
{
    enum class Status { InForce, NotYetInForce, Repealed };

    std::string source; // file the law came from, for messages
    std::string key;
    std::string name;
    std::string nameSub;
    std::string kana;
    int type = 0;
    int institution1 = 0;
    int institution2 = 0;
    LawNumberText published;
    std::optional<LawNumberText> lastAmended;
    int category = 0;
    Status status = Status::InForce;
    std::string repealKind;
    std::string repealDate;
    std::vector<LawAbbreviation> abbreviations;
    std::vector<LawRelation> relations;
    std::vector<LawSummary> summaries;
    std::vector<LawRevision> revisions;
    bool openHeadAnchor = false;
    std::string preamble;
    bool tableOfContents = false;
    std::vector<std::variant<LawDivision, LawArticle>> body;
    std::vector<LawSupplement> supplements;
    // Generated parts, chapters per part and articles per chapter appended to the body.
    int generatedParts = 0;
    int generatedChapters = 0;
    int generatedArticles = 0;

    std::int64_t id = 0; // given by the library once all laws are known

    // The f_revision_id of the law's revision numbered local in its texts, or 0.
    std::int64_t revisionId(std::int64_t local) const
    {
        for (const LawRevision &revision : revisions) {
            if (revision.id == local)
                return revision.globalId;
        }
        return 0;
    }
};

} // namespace jurnith
