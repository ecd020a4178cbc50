// Record keys of the panes' own rows: the check box of a result row and the category rows.
#pragma once

#include <QString>

namespace jurnith {

inline const QString HORE_CHECK = QStringLiteral("horeCheck");
inline const QString CAT_CHECK = QStringLiteral("catCheck");
inline const QString CAT_ID = QStringLiteral("catId");
inline const QString CAT_LABEL = QStringLiteral("catLabel");

} // namespace jurnith
