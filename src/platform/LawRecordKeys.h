// The keys of the law-reference record, the QVariantMap that carries a law and a place in it.
#pragma once

#include <QString>

namespace jurnith {

// "Key present" and "key absent" are different states of a record; readers test with contains().
extern const QString HORE_ID;
extern const QString REVIS_ID;
extern const QString REC_ID;
extern const QString REC_TYPE;
extern const QString TITLE_NO;
extern const QString TITLE_SUB;
extern const QString TEXT_HEAD;
extern const QString HORE_NAME;
extern const QString CLMN_TYPE;
extern const QString PUB_DESC;
extern const QString PUB_DATE;
extern const QString LAST_DATE;
extern const QString KANA_ORDER;
extern const QString ANCHOR;
extern const QString KEY_WORD;
extern const QString HORE_NOTE;
extern const QString HORE_MEMO;
extern const QString PARENT;
extern const QString MULTI_SEL;
extern const QString HIST_DATE;

} // namespace jurnith
