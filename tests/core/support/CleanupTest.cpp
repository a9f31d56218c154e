#include "support/CleanupTask.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using VantorCleanup::AddCleanupTask;
using VantorCleanup::CleanupTask;
using VantorCleanup::RunCleanup;

namespace
{
// A task that notes its name in a shared log when it runs, and may do more.
class LoggingTask : public CleanupTask
{
public:
    LoggingTask(std::vector<std::string>& log, std::string name, std::function<void()> then = nullptr)
        : log(log), name(std::move(name)), then(std::move(then))
    {
    }
    ~LoggingTask() override
    {
        log.push_back(name);
        if (then)
            then();
    }

private:
    std::vector<std::string>& log;
    std::string name;
    std::function<void()> then;
};

// A task whose work fails.
class FailingTask : public CleanupTask
{
public:
    ~FailingTask() noexcept(false) override { throw std::runtime_error("task failed"); }
};

struct Tracked
{
    explicit Tracked(bool& deleted) : deleted(deleted) {}
    ~Tracked() { deleted = true; }
    bool& deleted;
};

class CleanupTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(VantorCleanup::theCleanupManager, nullptr); }
    void TearDown() override { RunCleanup(); }

    void Add(const std::string& name, int priority, std::function<void()> then = nullptr)
    {
        AddCleanupTask(new LoggingTask(log, name, std::move(then)), priority);
    }

    std::vector<std::string> log;
};
} // namespace

TEST_F(CleanupTest, RunsLowestPriorityFirstAndEqualPrioritiesNewestFirst)
{
    Add("manager", 1000010);
    Add("registry", 50);
    Add("first of 7", 7);
    Add("second of 7", 7);
    Add("third of 7", 7);
    RunCleanup();
    const std::vector<std::string> expected = {"third of 7", "second of 7", "first of 7", "registry", "manager"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(VantorCleanup::theCleanupManager, nullptr);
}

// A task may register further tasks while the cleanup runs. The new one runs
// after the batch that was running, even when its priority is lower, and
// before the higher priorities still waiting.
TEST_F(CleanupTest, TaskRegisteredDuringTheRunRunsAfterItsBatch)
{
    Add("later", 20);
    Add("same batch", 10);
    Add("registers", 10, [this] { Add("registered", 5); });
    RunCleanup();
    const std::vector<std::string> expected = {"registers", "same batch", "registered", "later"};
    EXPECT_EQ(log, expected);
}

TEST_F(CleanupTest, RunningTwiceRunsEachTaskOnce)
{
    RunCleanup(); // nothing registered yet: nothing happens
    EXPECT_EQ(VantorCleanup::theCleanupManager, nullptr);

    Add("only", 1);
    RunCleanup();
    RunCleanup();
    EXPECT_EQ(log, std::vector<std::string>{"only"});

    // Registering after a run starts a new list.
    Add("again", 1);
    RunCleanup();
    EXPECT_EQ(log, (std::vector<std::string>{"only", "again"}));
}

TEST_F(CleanupTest, DeletorTasksDeleteTheirObjects)
{
    bool objectDeleted = false;
    bool globalDeleted = false;
    static Tracked* global = nullptr;
    global = new Tracked(globalDeleted);
    AddCleanupTask(new VantorCleanup::PtrDeletorCleanupTask<Tracked>(new Tracked(objectDeleted)), 1);
    AddCleanupTask(new VantorCleanup::DeletorCleanupTask<Tracked>(&global), 2);
    // A pointer task on an empty global is harmless.
    static Tracked* empty = nullptr;
    AddCleanupTask(new VantorCleanup::DeletorCleanupTask<Tracked>(&empty), 3);

    RunCleanup();
    EXPECT_TRUE(objectDeleted);
    EXPECT_TRUE(globalDeleted);
    EXPECT_EQ(global, nullptr);
}

// A failing task neither stops the others nor leaves the manager's pointer
// behind: the failure comes out of the run, and registering starts afresh.
TEST_F(CleanupTest, FailingTaskLeavesNoManagerBehind)
{
    Add("before", 1);
    Add("same priority", 2);
    AddCleanupTask(new FailingTask, 2); // runs first of its priority
    Add("after", 3);
    EXPECT_THROW(RunCleanup(), std::runtime_error);
    EXPECT_EQ(VantorCleanup::theCleanupManager, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "same priority", "after"}));

    Add("again", 1);
    RunCleanup();
    EXPECT_EQ(log.back(), "again");
}
