// KXLawDocumentHistory: the pane of the laws the user opened, newest first.
#pragma once

#include "panes/userlists/ServiceListPane.h"

namespace jurnith {

class KXLawDocumentHistory : public ServiceListPane
{
    Q_OBJECT

public:
    explicit KXLawDocumentHistory(QWidget *parent = nullptr);

    void actionHistoryRemove() { actionRemove(); }
    void actionHistoryAllRemove() { actionAllRemove(); }
    // A row number removes that entry after confirmation; anything else clears the history.
    void selectClearHistory(const QVariant &argument) { selectClear(argument); }
};

} // namespace jurnith
