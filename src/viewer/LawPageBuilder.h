// LawPageBuilder: turns the records of one law and the user's annotations into the law page.
#pragma once

#include "LawPageAnnotations.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace jurnith {

// One page record of a law's own database.
struct LawPageRecord
{
    qint64 recId = 0;
    QString anchor;
    QString text;
};

// A pure function of its inputs: no database, no file and no web view, so that every mark of the
// page can be checked against a golden text.
class LawPageBuilder
{
public:
    using TextFilter = std::function<QString(const QString &)>;

    explicit LawPageBuilder(const LawPageAnnotations &annotations);

    void setHead(const QString &head) { head_ = head; }
    void setFooter(const QString &footer) { footer_ = footer; }
    // The image folder's address or path, ending with "/"; it is written into the page
    // HTML-escaped.
    void setImageFolder(const QString &folder) { imageFolder_ = folder; }
    void setFontSize(double size) { fontSize_ = size; }
    void setSearchWord(const QString &word) { searchWord_ = word; }
    // Circled numbers to full-width digits, for the vertical copy.
    void setMaruToZen(TextFilter filter) { maruToZen_ = std::move(filter); }
    // Whether the law page groups its records into blocks laid out on sight (the default).
    void setRenderBlocks(bool on) { renderBlocks_ = on; }

    // The page of the whole law with every mark; empty when no record gave any text.
    QString buildLawPage(const QList<LawPageRecord> &records) const;
    // The page of chosen records after the law's head block, without annotation marks; empty
    // when nothing gave any text.
    QString buildSelectionPage(const QStringList &headTexts,
                               const QList<LawPageRecord> &records) const;
    // The vertical-writing copy of a built page: links disabled, the vertical stylesheet.
    QString verticalCopy(const QString &page) const;
    // The path of the vertical copy beside a page file: "Tate" before its first ".html".
    static QString verticalPath(const QString &pagePath);

    // The record steps, one by one, for the page and for tests of each mark.
    static void addHeaderLink(QString &text);
    static void pointPdfLinks(QString &text);
    void insertNotes(QString &text) const;
    void insertBookmarks(QString &text) const;
    void insertMarkers(QString &text) const;
    QString markSearchWord(const QString &body) const;
    static QString escapeNote(const QString &note);
    // The colour of a marker number 0-5 as six hex digits; empty for any other number.
    static QString markerColour(int number);

private:
    QString frame(const QString &body) const;

    const LawPageAnnotations &annotations_;
    QString head_;
    QString footer_;
    QString imageFolder_;
    QString searchWord_;
    double fontSize_ = 13.0;
    bool renderBlocks_ = true;
    TextFilter maruToZen_;
};

} // namespace jurnith
