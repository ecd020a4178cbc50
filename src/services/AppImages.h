// The small images the application draws itself: sort indicators, the bookmark mark and the
// toolbar images used where the desktop's icon theme has none.
#pragma once

#include <QImage>
#include <QString>

namespace jurnith {

class AppImages
{
public:
    // The sort indicator of a result column: a triangle pointing up or down.
    static QImage columnStatusImage(bool up);
    // The mark law pages show beside a bookmarked provision.
    static QImage bookmarkImage();
    // Writes the bookmark mark as "bookmark.png" into the folder: the bundled image when the
    // resources carry one, else the drawn one. Answers whether the file was written.
    static bool writeBookmarkImage(const QString &folder);

    enum class ToolbarImage { Preferences, Print, Help };
    // A toolbar image of side pixels (at least 16): a cog, a printer, a question mark.
    static QImage toolbarImage(ToolbarImage which, int side = 32);
};

} // namespace jurnith
