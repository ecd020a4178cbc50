// LawPageText: the visible text of an HTML fragment, with each character mapped to its source.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace jurnith {

// Tags add no characters and character references add the characters they stand for, so that a
// text the reader sees (a selection, a search word) can be found here and mapped back to the
// exact source range, never splitting a tag or a reference.
class LawPageText
{
public:
    // Whether the text of the notes the page builder writes counts: it is the reader's own
    // text, not the law's, and must never move a marker.
    enum class Notes { Visible, Skipped };

    explicit LawPageText(QStringView html, Notes notes = Notes::Visible);

    const QString &text() const { return text_; }
    // Source range of the visible character at index.
    qsizetype sourceStart(qsizetype index) const { return start_[index]; }
    qsizetype sourceEnd(qsizetype index) const { return end_[index]; }
    // Characters with the same run number have no tag between them.
    int run(qsizetype index) const { return run_[index]; }
    // Index of the first visible character whose source starts at or after position; size()
    // when there is none.
    qsizetype indexAtSource(qsizetype position) const;
    qsizetype size() const { return text_.size(); }

    // Source range [start, end) of the n-th (from 0) case-insensitive occurrence of needle that
    // starts at or after the source position from; false when there are fewer.
    bool findOccurrence(QStringView needle, qsizetype from, int n, qsizetype *start,
                        qsizetype *end) const;

    // A marked text as the reader selected it: the page puts line breaks and tabs into a
    // selection at block and cell boundaries and collapses white space, so ASCII white space
    // counts for nothing on either side. The visible indices [first, last] of the n-th (from 0)
    // case-insensitive occurrence that starts at or after the source position from; false when
    // there are fewer.
    bool findMarked(QStringView marked, qsizetype from, int n, qsizetype *first,
                    qsizetype *last) const;
    // How many non-overlapping occurrences of the marked text the whole text holds.
    int countMarked(QStringView marked) const;

private:
    QString text_;
    // The visible text folded to one case, for the case-insensitive finds; empty until needed.
    mutable QString folded_;
    // The visible text without ASCII white space, folded character by character, and the
    // visible index of each of its characters; empty until a marked text is sought.
    mutable QString compact_;
    mutable std::vector<qint32> compactIndex_;
    // Plain arrays, left uninitialised until written: the map is made over whole pages.
    std::unique_ptr<qint32[]> start_;
    std::unique_ptr<qint32[]> end_;
    std::unique_ptr<qint32[]> run_;
    int currentRun_ = 0;
};

} // namespace jurnith
