// The pages installed with the application beside the law library: the quick guide and the
// feedback page, one per language.
#pragma once

#include <QUrl>

namespace jurnith {

class GuidePages
{
public:
    // share/JurnithBrowser/Guide beside the executable.
    static QString folder();
    // The page of a localized key whose value is the page's file name in the folder; the
    // Japanese page when no translation names one.
    static QUrl page(const char *fileNameKey);
    static QUrl quickGuide() { return page(QuickGuideKey); }
    static QUrl feedback() { return page(FeedbackKey); }

    static constexpr const char *QuickGuideKey = "QuickGuideR";
    static constexpr const char *FeedbackKey = "FeedbackPage";
};

} // namespace jurnith
