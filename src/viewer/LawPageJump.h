// LawPageJump: takes a law page to a provision as soon as its document is parsed, and reads back
// which provision stands at the top of the view.
#pragma once

#include <QString>

class QWebEnginePage;

namespace jurnith {

// A provision and how far the view was scrolled past it, in pixels.
struct LawPagePlace
{
    QString anchor;
    double offset = 0;
};

class LawPageJump
{
public:
    // The page is not owned; it outlives this object.
    explicit LawPageJump(QWebEnginePage *page);
    ~LawPageJump();
    LawPageJump(const LawPageJump &) = delete;
    LawPageJump &operator=(const LawPageJump &) = delete;

    // Every document the page loads from now on jumps to the place when it has been parsed,
    // long before a large page is laid out whole and reported loaded; an empty anchor ends it.
    void setPlace(const LawPagePlace &place);
    void clear() { setPlace({}); }
    // At the end of the load: the place is taken once more, unless the reader moved the page
    // meanwhile, and later loads (a reload) jump nowhere.
    void finishLoad();

    // The script that scrolls the page to the place; an anchor not on the page leaves it where
    // it is. With markAddress the address then ends with the anchor.
    static QString script(const LawPagePlace &place, bool markAddress = true);
    // A script whose result is the place at the top of the view as "anchor<TAB>offset", or
    // "<TAB>scrollY" when the page has no provision anchor above the top.
    static QString topPlaceScript();
    // The place a result of topPlaceScript() names; anchor empty and offset the pixel offset
    // when it names no provision.
    static LawPagePlace placeFromScript(const QString &result);

private:
    QWebEnginePage *page_;
    LawPagePlace place_;
};

} // namespace jurnith
