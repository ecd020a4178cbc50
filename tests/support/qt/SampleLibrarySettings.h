// Points the settings at the sample law library the build writes (JB_SAMPLE_DIR).
#pragma once

#include "platform/UserDefaults.h"

namespace jurnith::test {

inline void useSampleLibrary()
{
    UserDefaults defaults;
    defaults.setString(QStringLiteral("HoreDB"), QStringLiteral(JB_SAMPLE_DIR "/HoreDB"));
    defaults.setString(QStringLiteral("KanpouDB"), QStringLiteral(JB_SAMPLE_DIR "/KanpouDB"));
    defaults.synchronize();
}

} // namespace jurnith::test
