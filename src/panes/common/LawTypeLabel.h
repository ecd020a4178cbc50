// The law-type label key of a HORE_TYPE bit, shared by every pane that shows a law's type.
#pragma once

#include <QtGlobal>

namespace jurnith {

const char *lawTypeLabelKey(quint32 horeType);

} // namespace jurnith
