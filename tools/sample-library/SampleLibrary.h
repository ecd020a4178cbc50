// The whole sample library in memory: the laws with their composed pages, the classes, the gazette
// records and the files the texts name; read from texts/ or generated, then checked.
#pragma once

#include "LawText.h"
#include "PageRecord.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace jurnith {

struct ComposedLaw
{
    std::vector<PageRecord> records;
    std::string html; // the records joined: the whole page
    std::string plain;
    int kanaOrder = 0;
};

struct GazetteRecord
{
    std::int64_t id = 0;
    int kind = 0;
    std::string date;
    std::string name;
    std::string nameSub;
    std::string html;
    std::string plain;
};

struct NamedValue
{
    int id = 0;
    std::string name;
};

class SampleLibrary
{
public:
    // Reads texts/categories.txt, texts/kanpou.txt and, with withLaws, every texts/laws/*.law.
    bool loadTexts(const std::string &folder, bool withLaws, std::string &error);
    // Adds count generated laws (and classes and gazette records when there are none yet).
    void addSynthetic(int count);
    // Gives ids, composes every page and checks every link, image and PDF the texts name.
    bool compose(std::string &error);

    const std::vector<LawText> &laws() const { return laws_; }
    const std::vector<ComposedLaw> &pages() const { return pages_; }
    const std::vector<NamedValue> &categories() const { return categories_; }
    const std::vector<NamedValue> &gazetteKinds() const { return gazetteKinds_; }
    const std::vector<GazetteRecord> &gazette() const { return gazette_; }
    const std::set<std::string> &images() const { return images_; }
    const std::set<std::string> &pdfs() const { return pdfs_; }
    const std::set<std::string> &gazetteImages() const { return gazetteImages_; }

    // Plain text of an HTML fragment: tags dropped, circled-number references as characters.
    static std::string plainFromHtml(std::string_view html);

private:
    bool loadCategories(const std::string &path, std::string &error);
    bool loadGazette(const std::string &path, std::string &error);
    bool check(std::string &error) const;

    std::vector<LawText> laws_;
    std::vector<ComposedLaw> pages_;
    std::vector<NamedValue> categories_;
    std::vector<NamedValue> gazetteKinds_;
    std::vector<GazetteRecord> gazette_;
    std::set<std::string> images_;
    std::set<std::string> pdfs_;
    std::set<std::string> gazetteImages_;
    std::vector<std::pair<std::int64_t, std::string>> references_; // law id, anchor
    std::vector<std::pair<std::int64_t, std::int64_t>> revisionReferences_;
    std::vector<std::string> referenceSources_;
};

} // namespace jurnith
