// LawPageJump: takes a law page to a provision as soon as its document is parsed, and reads back
// which provision stands at the top of the view.
#include "LawPageJump.h"

#include "ScriptLiteral.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace jurnith {

namespace {

const QString ScriptName = QStringLiteral("jurnithPageJump");

} // namespace

LawPageJump::LawPageJump(QWebEnginePage *page)
    : page_(page)
{
}

LawPageJump::~LawPageJump() = default;

void LawPageJump::setPlace(const LawPagePlace &place)
{
    place_ = place;
    QWebEngineScriptCollection &scripts = page_->scripts();
    for (const QWebEngineScript &old : scripts.find(ScriptName))
        scripts.remove(old);
    if (place.anchor.isEmpty())
        return;
    QWebEngineScript jump;
    jump.setName(ScriptName);
    jump.setInjectionPoint(QWebEngineScript::DocumentReady);
    jump.setWorldId(QWebEngineScript::MainWorld);
    jump.setRunsOnSubFrames(false);
    // The address keeps no anchor: the engine would scroll to it again when the load ends,
    // and a return to a place past the anchor would be lost. Until the reader moves the page,
    // the place is held for finishLoad().
    jump.setSourceCode(
        script(place, false)
        + QStringLiteral(" window.jurnithHeld = true;"
                         " ['wheel', 'keydown', 'mousedown', 'touchstart'].forEach(function (t) {"
                         "  window.addEventListener(t, function () { window.jurnithHeld = false; },"
                         "  { capture: true, passive: true }); });"));
    scripts.insert(jump);
}

void LawPageJump::finishLoad()
{
    // Images and the blocks around the place may have been laid out at other heights since
    // the jump; the place is taken again unless the reader has moved on.
    if (!place_.anchor.isEmpty())
        page_->runJavaScript(
            QStringLiteral("if (window.jurnithHeld) { %1 }").arg(script(place_, false)));
    clear();
}

QString LawPageJump::script(const LawPagePlace &place, bool markAddress)
{
    return QStringLiteral("(function (a, d, m) { var e = document.getElementsByName(a)[0];"
                          " if (!e) return;"
                          " e.scrollIntoView(); if (d) window.scrollBy(0, d);"
                          " if (m) history.replaceState(null, '', '#' + a); })(%1, %2, %3);")
        .arg(scriptLiteral(place.anchor))
        .arg(place.offset)
        .arg(markAddress ? QStringLiteral("true") : QStringLiteral("false"));
}

QString LawPageJump::topPlaceScript()
{
    // The anchors stand in document order, top to bottom: a binary search asks the layout for
    // a few of them only, so that the parts of a large page out of view stay unlaid.
    return QStringLiteral(
        "(function () { var all = document.querySelectorAll('a.aname[name]');"
        " var low = 0, high = all.length - 1, found = -1;"
        " while (low <= high) { var mid = (low + high) >> 1;"
        "  if (all[mid].getBoundingClientRect().top <= 1) { found = mid; low = mid + 1; }"
        "  else high = mid - 1; }"
        " if (found < 0) return '\\t' + window.scrollY;"
        " return all[found].name + '\\t' + (-all[found].getBoundingClientRect().top); })()");
}

LawPagePlace LawPageJump::placeFromScript(const QString &result)
{
    const qsizetype tab = result.lastIndexOf(u'\t');
    if (tab < 0)
        return {};
    bool ok = false;
    const double offset = QStringView(result).mid(tab + 1).toDouble(&ok);
    return { result.left(tab), ok ? offset : 0.0 };
}

} // namespace jurnith
