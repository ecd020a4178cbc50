// The title-number text with the words and numerals of the installed translation.
#pragma once

#include "db/TitleNumberText.h"

#include <QString>

#include <functional>

namespace jurnith {

// Reads the localized keys on every call, so a change of translation takes effect at once.
TitleNumberText localizedTitleNumberText();

// The words a translation gives; a key it lacks (answered with the key itself, as a missing
// translation is, or with nothing) keeps the built-in word of the law texts.
TitleNumberText titleNumberText(const std::function<QString(const char *key)> &translate);

} // namespace jurnith
