/*
 * Counts the dice units each thread spends against a limit, so one command cannot roll without
 * bound. The outermost Scope sets the limit and zeroes the count; nested Scopes share both, and a
 * Scope given a progress callback installs it until it ends, then restores the one before. Spend
 * checks the limit through Require, adds the units and calls the callback every kProgressInterval
 * units, throwing RollCancelled when it returns false.
 */
#include "RollBudget.h"

#include <algorithm>
#include <string>
#include <utility>

namespace
{
// Rolling happens on the GUI thread; thread_local keeps any other thread's
// rolls on a budget of their own all the same.
struct State
{
    int depth = 0;
    int64_t limit = RollBudget::kDefaultLimit;
    int64_t spent = 0;
    int64_t nextReport = 0;
    RollBudget::Progress progress;
};
thread_local State state;

// "500,000,000": a limit the user can read at a glance.
std::string Grouped(int64_t number)
{
    std::string digits = std::to_string(number);
    // Commas go in every three digits from the right: 1234567 gives "1,234,567".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}
} // namespace

RollBudgetExceeded::RollBudgetExceeded(int64_t limit)
    : std::runtime_error("Rolling stopped: this command would roll more than " + Grouped(limit) +
                         " dice, the most one command may roll. Roll fewer dice, or give custom dice "
                         "smaller base rolls.")
{
}

RollBudget::Scope::Scope(int64_t limit, Progress progress) : reports(progress != nullptr)
{
    if (state.depth++ == 0)
    {
        state.limit = std::clamp<int64_t>(limit, 0, kMaxLimit);
        state.spent = 0;
        state.progress = nullptr;
    }
    if (reports)
    {
        previous = std::move(state.progress);
        state.progress = std::move(progress);
        state.nextReport = state.spent + kProgressInterval;
    }
}

RollBudget::Scope::~Scope()
{
    --state.depth;
    if (reports)
        state.progress = std::move(previous);
}

void RollBudget::Spend(int64_t units)
{
    Require(units);
    state.spent += units;
    if (state.progress && state.spent >= state.nextReport)
    {
        state.nextReport = state.spent + kProgressInterval;
        if (!state.progress(state.spent))
            throw RollCancelled();
    }
}

void RollBudget::Require(int64_t units)
{
    // Comparing against limit minus spent keeps the check from overflowing when units is huge.
    if (units > state.limit - state.spent)
        throw RollBudgetExceeded(state.limit);
}

int64_t RollBudget::Times(int64_t times, int64_t units)
{
    if (times <= 0 || units <= 0)
        return 0;
    // Products beyond int64 saturate at INT64_MAX instead of wrapping to a small or negative
    // count.
    return times > INT64_MAX / units ? INT64_MAX : times * units;
}

int64_t RollBudget::Spent()
{
    return state.spent;
}

int64_t RollBudget::Limit()
{
    return state.limit;
}
