// Writes the page stylesheets of the cache folder from the bundled templates.
#pragma once

#include <QString>

#include <optional>

namespace jurnith {

class StyleSheetWriter
{
public:
    static constexpr const char *TateTemplate = "KXLawBrowserV2";

    // The template of the page stylesheet for a theme (absent = 2) and a direction (absent or 4
    // = horizontal).
    static QString templateName(std::optional<int> thema, std::optional<int> direction);
    // The template text, filled with the font: the name as a quoted CSS string, the size in
    // points with six decimals and a "." whatever the locale.
    static QString fill(const QString &templateText, const QString &fontName, double fontSize);
    // A CSS string literal of the text.
    static QString cssString(const QString &text);
    // Reads the named template from the resources; empty when it is missing.
    static std::optional<QString> loadTemplate(const QString &name);
    // Removes the old file, then writes the filled template atomically as UTF-8. A missing
    // template leaves no file. Answers whether the file was written.
    static bool write(const QString &templateName, const QString &path, const QString &fontName,
                      double fontSize);
};

} // namespace jurnith
