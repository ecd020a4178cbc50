// The locale a test program runs in.
#pragma once

namespace jurnith {

// ctest runs every test in C.UTF-8; JB_TEST_LOCALE (for example ja_JP.UTF-8) names another one
// for a second run, so that what the system locale changes (font family names, number formats)
// is tried too. Called at the start of main, before the application object reads the locale.
void applyTestLocale();

} // namespace jurnith
