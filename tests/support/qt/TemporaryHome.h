// The home of a test program's run: a temporary folder in place of the user's, with the XDG
// folders unset, so settings, the library and cache folders and USER.db stay inside it.
#pragma once

#include <QTemporaryDir>

namespace jurnith::test {

class TemporaryHome
{
public:
    // Moves HOME into the folder and names the application as the browser names itself (the
    // settings and folders follow the names); offscreen unless a platform is set. Before the
    // application object.
    TemporaryHome();

private:
    QTemporaryDir home_;
};

} // namespace jurnith::test
