// Big integers that cannot get their memory throw std::bad_alloc, which the
// commands report, instead of ending the program.

#include "core/dice/DiceRoll.h"
#include "core/probability/BigNumberMemory.h"
#include "core/probability/RollDistribution.h"

#include "CoreTestSupport.h"

#include <gmpxx.h>
#include <new>

class BigNumberMemoryTest : public RegistryTest
{
};

TEST_F(BigNumberMemoryTest, RunningOutThrowsAndLeavesTheNumberUsable)
{
    RouteBigNumberMemory();
    mpz_class big = 7;
    {
        AddressSpaceLimit limit(size_t(256) << 20);
        ASSERT_TRUE(limit.IsOk());
        // 2^(2^33) takes a gigabyte.
        EXPECT_THROW(mpz_ui_pow_ui(big.get_mpz_t(), 2, uint64_t(1) << 33), std::bad_alloc);
        mpz_class grown;
        EXPECT_THROW(mpz_setbit(grown.get_mpz_t(), uint64_t(1) << 33), std::bad_alloc);
    }
    big += 1;
    EXPECT_EQ(big, 8);
}

// A roll whose outcomes alone are a number of 2^31 bits, past what memory
// allows: the distribution says it ran out, the program goes on.
TEST_F(BigNumberMemoryTest, DistributionThatRunsOutSaysSo)
{
    DiceRoll roll;
    ASSERT_TRUE(roll.Parse("2147483647d2 drop low 2147483646"));
    bool outOfMemory = false;
    {
        AddressSpaceLimit limit(size_t(128) << 20);
        ASSERT_TRUE(limit.IsOk());
        try
        {
            RollDistribution::Compute(roll);
        }
        catch (const std::bad_alloc&)
        {
            outOfMemory = true;
        }
    }
    EXPECT_TRUE(outOfMemory);
}
