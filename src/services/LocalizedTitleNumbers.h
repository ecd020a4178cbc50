// The title-number text with the words and numerals of the installed translation.
#pragma once

#include "db/TitleNumberText.h"

namespace jurnith {

// Reads the localized keys on every call, so a change of translation takes effect at once.
TitleNumberText localizedTitleNumberText();

} // namespace jurnith
