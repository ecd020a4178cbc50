// A comma-decimal locale for the lifetime of an object, for tests of number formatting.
#pragma once

namespace jurnith {

// Switches the C library's numbers (LC_NUMERIC) and Qt's default locale to German. When the system
// has no such locale compiled, it is made once from its source into the build folder, where every
// test process finds it. isActive() tells whether the C library really writes a decimal comma.
class CommaDecimalLocale
{
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale &) = delete;
    CommaDecimalLocale &operator=(const CommaDecimalLocale &) = delete;

    bool isActive() const { return active_; }

private:
    bool active_ = false;
};

} // namespace jurnith
