// KXLawElectronicDictionaryController: hands a text of a law page to the dictionary application.
#pragma once

#include <QString>

namespace jurnith {

class KXLawElectronicDictionaryController
{
public:
    KXLawElectronicDictionaryController() = delete;

    // Sends the text when the dictionary runs; otherwise starts it and sends the text once it
    // has come up on the bus. A second text while one waits takes its place.
    static void referenceGlossenBrowser(const QString &text);
    // Whether the dictionary application runs: it owns its name on the session bus.
    static bool checkRunningApp();
};

} // namespace jurnith
