// LawViewerHost: what a law viewer asks of the window that shows it; the document window
// implements it. A viewer includes nothing of the window.
#pragma once

#include <QVariantMap>

namespace jurnith {

class LawSql;

class LawViewerHost
{
public:
    // The window's connection to hore_base.db, which reads links (names and abbreviations are
    // found only there); nullptr until the law data is there.
    virtual LawSql *lawSql() const = 0;
    // Opens the law of a record in a new tab, or selects the tab that shows it.
    virtual void adjustNewDoc(const QVariantMap &record) = 0;

protected:
    ~LawViewerHost() = default;
};

} // namespace jurnith
