// KXLawDocumentBookmark: the pane of the user's bookmarks in their list order.
#pragma once

#include "panes/userlists/ServiceListPane.h"

namespace jurnith {

class KXLawDocumentBookmark : public ServiceListPane
{
    Q_OBJECT

public:
    explicit KXLawDocumentBookmark(QWidget *parent = nullptr);

    void actionBookmarkRemove() { actionRemove(); }
    void actionBookmarkAllRemove() { actionAllRemove(); }
    // A row number removes that bookmark after confirmation; anything else removes them all.
    void selectClearBookmark(const QVariant &argument) { selectClear(argument); }
};

} // namespace jurnith
