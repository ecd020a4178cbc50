// The copy of a result row that a law viewer receives: the keys a viewer reads and its window.
#pragma once

#include <QVariantMap>

class QObject;

namespace jurnith {

// Copies law id, record id, anchor, title number, keyword, law type, publication date,
// last-change date, kana order and note, and sets PARENT to the window.
QVariantMap recordForViewer(const QVariantMap &row, QObject *window);

} // namespace jurnith
