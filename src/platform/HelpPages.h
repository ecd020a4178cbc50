// HelpPages: the help and product pages installed with the application, beside the law library.
#pragma once

#include <QString>

namespace jurnith {

class HelpPages
{
public:
    // The page a localized key names ("OnlineHelp", "InfoHelpMAS"): its value is a path inside
    // the installed share folder, such as "help/ja/index.html". Empty when the key has no value,
    // the value leaves the share folder, or the page is not there.
    static QString pagePath(const char *key);
};

} // namespace jurnith
