// The locale a test program runs in.
#include "TestLocale.h"

#include <QByteArray>
#include <QtGlobal>

namespace jurnith {

void applyTestLocale()
{
    const QByteArray chosen = qgetenv("JB_TEST_LOCALE");
    if (chosen.isEmpty())
        return;
    for (const char *variable : { "LC_ALL", "LANG" })
        qputenv(variable, chosen);
    qunsetenv("LANGUAGE");
}

} // namespace jurnith
