#include "core/cli/RollCommand.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/RollExpression.h"
#include "core/dice/RollBudget.h"
#include "core/dice/RepeatPrefix.h"
#include "core/mainwindow/RollResults.h"

#include <cctype>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace
{
bool IsWordCharacter(unsigned char c)
{
    return std::isalpha(c) || c >= 0x80 || c == '_';
}

// The first whole number in `text` that a 32-bit roll field cannot hold, or
// "" when there is none. A run of digits joined to a word (other than by the
// "d" of "3d6") belongs to a name, not to the roll's numbers.
std::string FirstUnheldNumber(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
        {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        const unsigned char before = i > 0 ? static_cast<unsigned char>(text[i - 1]) : ' ';
        const unsigned char after = end < text.size() ? static_cast<unsigned char>(text[end]) : ' ';
        const bool inWord = (IsWordCharacter(before) && before != 'd') || (IsWordCharacter(after) && after != 'd');
        // The sign may stand apart from its number: "1d6 - 2".
        size_t sign = i;
        while (sign > 0 && (text[sign - 1] == ' ' || text[sign - 1] == '\t'))
            --sign;
        const bool negative = sign > 0 && text[sign - 1] == '-';
        size_t first = i;
        while (first + 1 < end && text[first] == '0')
            ++first;
        const std::string digits = text.substr(first, end - first);
        const std::string limit = negative ? "2147483648" : "2147483647";
        const bool tooLarge = digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit);
        if (!inWord && tooLarge)
            return (negative ? "-" : "") + text.substr(i, end - i);
        i = end;
    }
    return std::string();
}

// The parts of a roll text whose numbers the roll reads.
std::string RollNumbersOf(const DiceRoll& roll, const std::string& text)
{
    if (roll.sides >= 0 || (roll.customDie && roll.count != 0))
        return text; // dice, also of a custom die: "2dF+1"
    if (roll.text.empty())
        return std::string(); // a custom die by its name
    std::string embedded;
    for (size_t open = text.find("[["); open != std::string::npos; open = text.find("[[", open + 2))
    {
        const size_t close = text.find("]]", open + 2);
        embedded += text.substr(open + 2, close == std::string::npos ? std::string::npos : close - open - 2) + " ";
    }
    return embedded;
}
} // namespace

std::string OneLine(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return text;
}

bool ReadCommandRoll(const wxString& text, Count& rolls, RollExpression& roll, std::string& error)
{
    const std::string given = OneLine(std::string(text.utf8_str()));
    wxString rollText;
    rolls = SplitSavedRollLabel(text, rollText);
    const auto beyond = [&](const std::string& number) {
        error = number + " is beyond what a roll holds (-2147483648 to 2147483647): \"" + given + "\"";
        return false;
    };
    if (rolls < 0)
    {
        error = "the number of rolls cannot be negative: \"" + given + "\"";
        return false;
    }
    if (rolls > INT32_MAX)
        return beyond(std::to_string(rolls));
    wxString unread;
    if (!roll.Parse(rollText, unread))
    {
        error = "not a roll: \"" + given + "\": " + OneLine(std::string(unread.utf8_str()));
        return false;
    }
    // A typed expression's numbers are all the roll's, but for custom dice
    // named in it, which the plain reader's rule covers.
    const std::string rollBytes(rollText.utf8_str());
    const std::string number =
        FirstUnheldNumber(roll.IsPlain() ? RollNumbersOf(roll.Plain(), rollBytes) : rollBytes);
    if (!number.empty())
        return beyond(number);
    return true;
}

int PrintRoll(const wxString& rollText, std::ostream& out, std::ostream& err)
{
    Count rolls = 1;
    RollExpression roll;
    std::string error;
    if (!ReadCommandRoll(rollText, rolls, roll, error))
    {
        err << "tessaro: " << error << "\n";
        return 2;
    }
    RollResults::Output output;
    try
    {
        RollResults::Roll(roll, rolls, false, false, output);
    }
    catch (const RollResults::BufferFailed& failure)
    {
        err << "tessaro: " << failure.what() << "\n";
        return 1;
    }
    catch (const std::bad_alloc&)
    {
        err << "tessaro: There is not enough memory to finish this command.\n";
        return 1;
    }
    catch (const std::runtime_error& failure)
    {
        // Beyond the roll budget, or a text table asked for a number.
        err << "tessaro: " << OneLine(std::string(roll.Format().utf8_str())) << ": " << OneLine(failure.what())
            << "\n";
        return 1;
    }
    std::string text;
    for (const std::string& line : output.lines)
    {
        text += OneLine(line);
        text += '\n';
        if (text.size() >= (size_t(1) << 20))
        {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    text += "Sum: " + std::to_string(output.sum) + "\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out)
    {
        err << "tessaro: the results could not be written.\n";
        return 1;
    }
    return 0;
}
