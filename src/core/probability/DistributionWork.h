#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "support/Cancelled.h"
#include "support/CommandRefused.h"
#include "support/Progress.h"

// "The distribution of 10000d6 drop low 5000 is too large to compute
// exactly: ...": what the user is told when a distribution is refused.
inline std::string DistributionTooLargeMessage(const std::string& rollText)
{
    return "The distribution of " + rollText +
           " is too large to compute exactly: it would take more than a gigabyte of memory or about "
           "ten seconds of work.";
}

// A distribution that would take more work or memory than one may have
// (DistributionWork's limits, or the probability table's memory limit). It is
// refused before the work, and nothing is kept. Callers that know the roll's
// text say so with DistributionTooLargeMessage.
class DistributionTooLarge : public CommandRefused
{
public:
    DistributionTooLarge() : CommandRefused(DistributionTooLargeMessage("this roll")) {}
};

// Bounds and reports the work of one exact distribution. Work is counted in
// limb operations of the big integers (one limb is 64 bits), which is what
// the time of every step here is made of; memory in bytes. Each step claims
// its work and memory before it starts, so a roll too large to compute is
// refused at once instead of after minutes, and long steps report what they
// have done so that a progress dialog can show it and cancel.
class DistributionWork
{
public:
    using Progress = ::Progress;

    // Some seconds of work at most, ten on a busy machine (a unit takes
    // about a nanosecond, give or take a factor of two); every common roll
    // takes a small fraction of it, 10000d6 drop low 1 a fifth.
    static constexpr uint64_t kDefaultLimit = 5'000'000'000;
    // The largest single table or working set: a gigabyte.
    static constexpr uint64_t kDefaultMemoryLimit = uint64_t(1) << 30;

    explicit DistributionWork(uint64_t limit = kDefaultLimit, uint64_t memoryLimit = kDefaultMemoryLimit,
                              Progress progress = {})
        : limit(limit), memoryLimit(memoryLimit), progress(std::move(progress))
    {
    }

    // Takes `units` from what is left; throws DistributionTooLarge, taking nothing, when
    // fewer are left.
    void Claim(uint64_t units)
    {
        if (units > limit - claimed)
            throw DistributionTooLarge();
        claimed += units;
    }
    // Throws DistributionTooLarge when one step would hold more than the memory limit.
    void ClaimMemory(uint64_t bytes) const
    {
        if (bytes > memoryLimit)
            throw DistributionTooLarge();
    }
    // Counts units done; now and then reports the share of the claimed work
    // done and throws Cancelled when the callback says so.
    void Advance(uint64_t units)
    {
        done += units;
        if (progress && done >= nextReport)
        {
            nextReport = done + kReportInterval;
            const double fraction = claimed > 0 ? static_cast<double>(done) / static_cast<double>(claimed) : 0;
            if (!progress(fraction < 1 ? fraction : 1))
                throw Cancelled();
        }
    }
    uint64_t Claimed() const { return claimed; }
    uint64_t Limit() const { return limit; }

private:
    // Some milliseconds of work between two reports.
    static constexpr uint64_t kReportInterval = uint64_t(1) << 22;

    uint64_t limit;
    uint64_t memoryLimit;
    Progress progress;
    uint64_t claimed = 0;
    uint64_t done = 0;
    uint64_t nextReport = kReportInterval;
};
