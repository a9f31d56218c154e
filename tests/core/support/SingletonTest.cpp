#include "CoreTestSupport.h"

#include "support/Singleton.h"

#include <functional>

namespace
{
class Probe : public Singleton
{
public:
    explicit Probe(bool* deleted = nullptr) : deleted(deleted) {}
    ~Probe() noexcept(false) override
    {
        if (deleted)
            *deleted = true;
    }

private:
    bool* deleted;
};

int probesCreated = 0;

Singleton* CreateProbe()
{
    ++probesCreated;
    return new Probe;
}

// Runs a function as a cleanup task of the given priority.
class CallTask : public VantorCleanup::CleanupTask
{
public:
    explicit CallTask(std::function<void()> f) : f(std::move(f)) {}
    ~CallTask() override { f(); }

private:
    std::function<void()> f;
};

class SingletonTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        probesCreated = 0;
    }
};
} // namespace

TEST_F(SingletonTest, NewSlotGoesAtTheEndEvenWithAnEmptyEntry)
{
    CommonSingletonManager& manager = *theSingletonManager;
    unsigned a = 0, b = 0, c = 0;
    manager.GetSingleton(a, &CreateProbe);
    Singleton* second = manager.GetSingleton(b, &CreateProbe);
    Singleton* third = manager.GetSingleton(c, &CreateProbe);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);

    // Deleting a listed singleton unlists it and resets its slot id.
    delete second;
    EXPECT_EQ(b, 0u);
    ASSERT_EQ(manager.GetEntryCount(), 3u);
    EXPECT_EQ(manager.GetEntry(1), nullptr);

    probesCreated = 0;
    unsigned d = 0;
    Singleton* fourth = manager.GetSingleton(d, &CreateProbe);
    EXPECT_EQ(d, 4u);
    EXPECT_EQ(probesCreated, 1);
    EXPECT_EQ(manager.GetSingleton(d, &CreateProbe), fourth);
    EXPECT_EQ(probesCreated, 1);

    // The manager does not own its singletons.
    delete manager.GetEntry(0);
    delete third;
    delete fourth;
}

TEST_F(SingletonTest, DeletingTheManagerLeavesListedSingletonsAlive)
{
    bool deleted = false;
    unsigned slot = 0;
    static bool* flag;
    flag = &deleted;
    Singleton* probe = theSingletonManager->GetSingleton(slot, [] { return static_cast<Singleton*>(new Probe(flag)); });

    VantorCleanup::RunCleanup();
    EXPECT_EQ(theSingletonManager, nullptr);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(slot, 1u);

    // With the manager gone the singleton can still be deleted.
    delete probe;
    EXPECT_TRUE(deleted);
    EXPECT_EQ(slot, 0u);
    CommonSingletonManager::Create(); // for the fixture's own cleanup
}

// At exit the registry goes first (priority 50) and unlists itself; the
// singleton manager stays until 1000010. A task between the two sees the
// registry's entry empty, and a registry asked for now gets a new slot, which
// it could not if its accessor still held the old slot id.
TEST_F(SingletonTest, RegistryIsUnlistedBeforeTheManagerGoes)
{
    CustomDiceManager* first = &CustomDiceManager::Get();
    ASSERT_EQ(theSingletonManager->GetEntryCount(), 1u);
    EXPECT_EQ(theSingletonManager->GetEntry(0), first);
    EXPECT_EQ(&CustomDiceManager::Get(), first);

    bool checked = false;
    VantorCleanup::AddCleanupTask(new CallTask([&] {
                                      checked = true;
                                      ASSERT_NE(theSingletonManager, nullptr);
                                      ASSERT_EQ(theSingletonManager->GetEntryCount(), 1u);
                                      EXPECT_EQ(theSingletonManager->GetEntry(0), nullptr);

                                      CustomDiceManager& again = CustomDiceManager::Get();
                                      ASSERT_EQ(theSingletonManager->GetEntryCount(), 2u);
                                      EXPECT_EQ(theSingletonManager->GetEntry(1), &again);
                                  }),
                                  100);
    VantorCleanup::RunCleanup();
    EXPECT_TRUE(checked);
    EXPECT_EQ(theSingletonManager, nullptr);
    CommonSingletonManager::Create(); // for the fixture's own cleanup
}
