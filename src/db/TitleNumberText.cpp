// TitleNumberText: numerals, digit characters and unit words of provision numbers.
#include "TitleNumberText.h"

#include "Utf8Text.h"

#include <array>
#include <charconv>
#include <climits>
#include <iostream>
#include <utility>
#include <vector>

namespace jurnith {

namespace {

// The digit 1-9 of a one-character text, 0 for anything else.
int digitValue(std::string_view digit)
{
    if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9')
        return digit[0] - '0';
    return 0;
}

// The integer value of an anchor part as a number reader sees it: leading blanks, a sign and the
// digits that follow; a part that is not a number is 0.
int integerValue(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
        ++at;
    }
    return static_cast<int>(negative ? -value : value);
}

// The digit runs of the branches that follow an article or chapter number: "7_2" and "15-2" hold
// the branch 2, "7_2_3" the branches 2 and 3. Anything after the last whole branch is ignored.
std::vector<std::string_view> branchNumbers(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n'))
        ++at;
    const std::size_t digitsFrom = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    std::vector<std::string_view> branches;
    if (at == digitsFrom)
        return branches;
    while (at + 1 < text.size() && (text[at] == '_' || text[at] == '-') && text[at + 1] >= '0'
           && text[at + 1] <= '9') {
        const std::size_t from = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        branches.push_back(text.substr(from, at - from));
    }
    return branches;
}

// The UTF-8 characters of a text, one view each.
std::vector<std::string_view> characters(std::string_view text)
{
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = utf8CharacterLength(text.substr(at));
        result.push_back(text.substr(at, length));
        at += length;
    }
    return result;
}

std::vector<std::string_view> decimalDigits(int number, std::array<char, 16> &buffer)
{
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    std::vector<std::string_view> digits;
    if (error != std::errc())
        return digits;
    for (const char *at = buffer.data(); at != end; ++at)
        digits.emplace_back(at, 1);
    return digits;
}

std::vector<std::string> characterList(std::string_view text)
{
    std::vector<std::string> result;
    for (const std::string_view character : characters(text))
        result.emplace_back(character);
    return result;
}

// One-character views of a run of decimal digits.
std::vector<std::string_view> digitViews(std::string_view digits)
{
    std::vector<std::string_view> result;
    for (std::size_t i = 0; i < digits.size(); ++i)
        result.push_back(digits.substr(i, 1));
    return result;
}

} // namespace

TitleNumberText::TitleNumberText(TitleNumberWords words)
    : words_(std::move(words))
    , kanNumber_(characterList(words_.kanNumber))
    , arabicNumber_(characterList(words_.arabicNumber))
    , groupUnits_(characterList(words_.kanGroupUnit))
{
}

std::string_view TitleNumberText::at(const std::vector<std::string> &characters, std::size_t index)
{
    return index < characters.size() ? std::string_view(characters[index]) : std::string_view();
}

std::optional<std::string>
TitleNumberText::createTitleNoFromAnchor(std::optional<std::string_view> anchor) const
{
    if (!anchor)
        return std::nullopt;
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = anchor->find(':', start);
        parts.push_back(
            anchor->substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }

    std::string result;
    const int kind = integerValue(parts[0]);
    // The head block and the contents are named by their word alone: the numbers after it only
    // tell their records apart (the preamble 9:1 is no "first" of anything).
    if (kind == 9) {
        result += words_.titleNoMaegaki;
    } else if (kind == 0) {
        result += words_.titleNoMokuji;
    } else {
        if (parts.size() > 1) {
            const int number = integerValue(parts[1]);
            result += words_.dai;
            // Numbers of ten and more are written whole, as the law texts write them.
            if (number >= 0 && number < 10) {
                result += at(kanNumber_, static_cast<std::size_t>(number));
            } else if (number >= 10) {
                std::array<char, 16> buffer {};
                result += kanFromDigits(decimalDigits(number, buffer));
            }
            if (kind == 11)
                result += words_.titleNoSho;
            else if (kind == 1)
                result += words_.titleNoJyo;
            // An article inserted after article 7 is "article 7 No 2", as the texts name it.
            for (const std::string_view branch : branchNumbers(parts[1])) {
                result += words_.no;
                result += kanFromDigits(digitViews(branch));
            }
        }
        if (parts.size() > 2) {
            const int paragraph = integerValue(parts[2]);
            result += ' ';
            result += words_.dai;
            if (paragraph >= 0) {
                std::array<char, 16> buffer {};
                for (const std::string_view digit : decimalDigits(paragraph, buffer))
                    result += arabicFromArabic(digit);
            }
            result += words_.kou;
        }
    }

    for (std::size_t deeper = 3; deeper < parts.size(); ++deeper)
        std::clog << "createTitleNoFromAnchor DEEP:" << *anchor << '\n';
    return result;
}

std::string TitleNumberText::convertSubTitleNo(std::string_view subNo) const
{
    std::string result;
    std::vector<std::string_view> group;
    int form = 0;
    const auto closeGroup = [&] {
        switch (form) {
        case 0:
            result += words_.dai;
            for (const std::string_view digit : group)
                result += arabicFromArabic(digit);
            result += words_.kou;
            break;
        case 1:
            result += words_.dai;
            result += kanFromDigits(group);
            result += words_.gou;
            break;
        default:
            result += words_.no;
            result += kanFromDigits(group);
            break;
        }
        form = (form + 1) % 3;
        group.clear();
    };
    for (const std::string_view character : characters(subNo)) {
        if (character == ":" || character == "-")
            closeGroup();
        else
            group.push_back(character);
    }
    // A text that ends with a separator, or the empty text, has no last group to write.
    if (!group.empty())
        closeGroup();
    return result;
}

std::string_view TitleNumberText::arabicFromArabic(std::string_view digit) const
{
    return at(arabicNumber_, static_cast<std::size_t>(digitValue(digit)));
}

std::string TitleNumberText::kanFromArabic(std::string_view digit, int weight) const
{
    const int value = digitValue(digit);
    if (value == 0)
        return {};
    std::string result;
    if (value != 1 || (weight != 10 && weight != 100))
        result += at(kanNumber_, static_cast<std::size_t>(value));
    if (weight == 100)
        result += words_.kanHyaku;
    else if (weight == 10)
        result += words_.kanJyu;
    return result;
}

std::string TitleNumberText::kanFromDigits(std::span<const std::string_view> digits) const
{
    std::string result;
    const std::size_t count = digits.size();
    if (count > 4 * (groupUnits_.size() + 1)) {
        // Past the largest unit a number is read digit by digit.
        for (const std::string_view digit : digits)
            result += at(kanNumber_, static_cast<std::size_t>(digitValue(digit)));
        return result;
    }
    bool groupHasDigit = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t position = count - 1 - i;
        const std::string_view digit = digits[i];
        const int value = digitValue(digit);
        groupHasDigit = groupHasDigit || value != 0;
        switch (position % 4) {
        case 3:
            if (value > 1)
                result += at(kanNumber_, static_cast<std::size_t>(value));
            if (value > 0)
                result += words_.kanSen;
            break;
        case 2:
            result += kanFromArabic(digit, 100);
            break;
        case 1:
            result += kanFromArabic(digit, 10);
            break;
        default:
            result += kanFromArabic(digit, 0);
            if (groupHasDigit && position >= 4)
                result += at(groupUnits_, position / 4 - 1);
            groupHasDigit = false;
            break;
        }
    }
    return result;
}

} // namespace jurnith
