#pragma once

#include "support/Cancelled.h"

#include "support/CommandRefused.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

// Bounds the work of one command. Custom dice can multiply work without
// limit: a die whose base roll is "1000dX", where X's base roll is "1000dY",
// and so on, asks for a thousand times more dice at every level. Every die
// rolled spends one unit of the budget: an ordinary die, a roll of a custom
// die, and a throw of a custom die's built-in base die. A roll that would
// spend more than is left throws RollBudgetExceeded, if possible before it
// rolls or allocates anything.
//
// Texts are bounded the same way: every character a text roll writes spends
// kUnitsPerCharacter units before it is written (SpendCharacters). A text
// table whose slots embed rolls of other tables multiplies its length at
// every level, and without this a file of a hundred kilobytes makes results
// of billions of characters. A die costs time and 8 bytes of results; a
// character is held several times over (as it is built, as a line, on the
// screen), so it costs more: one command writes at most about 31 million
// characters, 10000 results of 3000 each.
//
// A command wraps all its rolling in a Scope; the outermost Scope sets the
// budget, and scopes opened inside it (every roll opens one) share it. A roll
// made outside any command scope is the outermost one and gets the default
// budget on its own.
class RollBudget
{
public:
    // 10000 rolls of 10000 dice, the most the main window asks for, cost
    // 10^8 units with ordinary dice and about 2 x 10^8 with the built-in
    // custom dice (a custom die roll plus its base die); this leaves room
    // for custom dice that explode now and then.
    static constexpr int64_t kDefaultLimit = 500'000'000;
    // No die adds more than 2^32 to a total, so under this limit no total and
    // no sum of totals can overflow 64 bits.
    static constexpr int64_t kMaxLimit = int64_t(1) << 30;

    // Called with the units spent so far, every kProgressInterval units or
    // so; returns false to cancel the command, which then throws Cancelled.
    using Progress = std::function<bool(int64_t spent)>;
    static constexpr int64_t kProgressInterval = int64_t(1) << 20;
    static constexpr int64_t kUnitsPerCharacter = 16;

    // Every roll of a custom die opens a scope, so opening one that reports
    // nothing costs next to nothing.
    class Scope
    {
    public:
        // Only the outermost scope's limit counts.
        explicit Scope(int64_t limit = kDefaultLimit)
        {
            if (state.depth++ == 0)
                Begin(limit);
        }
        // A scope given a progress callback reports to it while it lasts.
        Scope(int64_t limit, Progress progress);
        ~Scope()
        {
            --state.depth;
            if (reporting)
                state.progress = previous;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::unique_ptr<Progress> reporting;
        const Progress* previous = nullptr;
    };

    // Spends units for dice about to be rolled; throws RollBudgetExceeded
    // when the budget cannot cover them, and Cancelled when the progress
    // callback asks to stop.
    static void Spend(int64_t units)
    {
        Require(units);
        state.spent += units;
        if (state.progress && state.spent >= state.nextReport)
            Report();
    }
    // Spends the units of `characters` characters of text about to be written.
    static void SpendCharacters(size_t characters)
    {
        Spend(characters > size_t(INT64_MAX / kUnitsPerCharacter) ? INT64_MAX
                                                                   : static_cast<int64_t>(characters) * kUnitsPerCharacter);
    }
    // Throws RollBudgetExceeded, spending nothing, when fewer than `units`
    // are left: for checking a roll's least cost before allocating for it.
    static void Require(int64_t units)
    {
        if (units > state.limit - state.spent)
            Exceeded();
    }
    // The units of `times` rolls of `units` each: the product, or INT64_MAX
    // where it would overflow (nothing is that rich). 0 for negatives.
    static int64_t Times(int64_t times, int64_t units);
    // Units spent in the current outermost scope.
    static int64_t Spent() { return state.spent; }
    // The limit of the current outermost scope.
    static int64_t Limit() { return state.limit; }
    // Numbers the outermost scopes: nothing a command rolls changes while its
    // scope lasts, so what a die works out once per command (a table of its
    // slots) holds for as long as this number stays the same.
    static uint64_t Command() { return state.command; }

private:
    // Rolling happens on the GUI thread; a thread of its own would roll on
    // a budget of its own all the same.
    struct State
    {
        int depth;
        int64_t limit;
        int64_t spent;
        int64_t nextReport;
        const Progress* progress;
        uint64_t command;
    };
    static thread_local State state;

    static void Begin(int64_t limit);
    [[noreturn]] static void Exceeded();
    static void Report();
};

// A command asked for more rolling than one command may do. Its message is
// meant for the user.
class RollBudgetExceeded : public CommandRefused
{
public:
    explicit RollBudgetExceeded(int64_t limit);
};

