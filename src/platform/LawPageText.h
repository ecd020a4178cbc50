// LawPageText: the visible text of an HTML fragment, with each character mapped to its source.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

namespace jurnith {

// Tags add no characters and character references add the characters they stand for, so that a
// text the reader sees (a selection, a search word) can be found here and mapped back to the
// exact source range, never splitting a tag or a reference.
class LawPageText
{
public:
    explicit LawPageText(QStringView html);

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

private:
    QString text_;
    // The visible text folded to one case, for the case-insensitive finds; empty until needed.
    mutable QString folded_;
    // Plain arrays, left uninitialised until written: the map is made over whole pages.
    std::unique_ptr<qint32[]> start_;
    std::unique_ptr<qint32[]> end_;
    std::unique_ptr<qint32[]> run_;
    int currentRun_ = 0;
};

} // namespace jurnith
