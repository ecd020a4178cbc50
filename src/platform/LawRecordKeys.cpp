// The keys of the law-reference record.
#include "LawRecordKeys.h"

namespace jurnith {

// Defines the key strings under which law records store their values in a QVariantMap;
// recordForViewer copies a subset of them. The strings must stay distinct, since two equal keys
// would overwrite each other's value.
const QString HORE_ID = QStringLiteral("horeID");
const QString REVIS_ID = QStringLiteral("revisionID");
const QString REC_ID = QStringLiteral("recID");
const QString REC_TYPE = QStringLiteral("recType");
const QString TITLE_NO = QStringLiteral("titleNo");
const QString TITLE_SUB = QStringLiteral("titleSub");
const QString TEXT_HEAD = QStringLiteral("textHead");
const QString HORE_NAME = QStringLiteral("horeName");
// The text differs from the constant's name, so look values up through the constant.
const QString CLMN_TYPE = QStringLiteral("horeType");
const QString PUB_DESC = QStringLiteral("pubDesc");
const QString PUB_DATE = QStringLiteral("pubDate");
const QString LAST_DATE = QStringLiteral("lastDate");
const QString KANA_ORDER = QStringLiteral("kanaOrder");
const QString ANCHOR = QStringLiteral("anchor");
const QString KEY_WORD = QStringLiteral("keyWord");
const QString HORE_NOTE = QStringLiteral("horeNote");
const QString HORE_MEMO = QStringLiteral("horeMemo");
// recordForViewer stores a QObject pointer here, not text.
const QString PARENT = QStringLiteral("parent");
const QString MULTI_SEL = QStringLiteral("multiSel");
const QString HIST_DATE = QStringLiteral("histDate");

} // namespace jurnith
