// A first start for each application test: no library, cache or user folder, no settings.
#pragma once

#include "platform/UserDefaults.h"

#include <QDir>
#include <QStandardPaths>

namespace jurnith {

inline void emptyTheHome()
{
    for (auto location : { QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation })
        QDir(QStandardPaths::writableLocation(location)).removeRecursively();
    QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
         + QStringLiteral("/Kestrion"))
        .removeRecursively();
    UserDefaults defaults;
    defaults.settings().clear();
    defaults.synchronize();
}

} // namespace jurnith
