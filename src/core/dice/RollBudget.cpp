/*
 * Holds the per-thread budget state and the out-of-line parts of RollBudget. Begin starts a fresh
 * budget when the outermost scope opens. A progress scope installs its callback for its own
 * lifetime. Exceeded and Report throw when the budget runs out or the callback asks to stop.
 */
#include "core/dice/RollBudget.h"
#include "support/Saturating.h"

#include <algorithm>
#include <string>
#include <utility>

thread_local RollBudget::State RollBudget::state = {0, RollBudget::kDefaultLimit, 0, 0, nullptr, 0};

RollBudgetExceeded::RollBudgetExceeded(int64_t limit)
    : CommandRefused("Rolling stopped: this command would roll more than " + GroupedNumber(limit) +
                         " dice, the most one command may roll. Roll fewer dice, or give custom dice "
                         "smaller base rolls.")
{
}

RollBudget::Scope::Scope(int64_t limit, Progress progress) : Scope(limit)
{
    if (!progress)
        return;
    reporting = std::make_unique<Progress>(std::move(progress));
    previous = state.progress;
    state.progress = reporting.get();
    // The first report comes one interval past the units already spent, not past zero.
    state.nextReport = state.spent + kProgressInterval;
}

void RollBudget::Begin(int64_t limit)
{
    // A negative limit becomes 0 and anything above kMaxLimit becomes kMaxLimit.
    state.limit = std::clamp<int64_t>(limit, 0, kMaxLimit);
    state.spent = 0;
    state.progress = nullptr;
    ++state.command;
}

void RollBudget::Exceeded()
{
    throw RollBudgetExceeded(state.limit);
}

void RollBudget::Report()
{
    state.nextReport = state.spent + kProgressInterval;
    if (!(*state.progress)(state.spent))
        throw Cancelled();
}

int64_t RollBudget::Times(int64_t times, int64_t units)
{
    if (times <= 0 || units <= 0)
        return 0;
    return SaturatedTimes(times, units);
}
