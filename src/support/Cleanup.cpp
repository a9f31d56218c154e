#include "support/CleanupTask.h"
#include "support/ThreadMutex.h"

#include <algorithm>
#include <exception>

namespace VantorCleanup
{

CleanupManager* theCleanupManager = nullptr;

CleanupTask::~CleanupTask() noexcept(false) {}

CleanupManager::CleanupManager() : mutex(new ThreadMutex) {}

CleanupManager::~CleanupManager() noexcept(false)
{
    // A task that fails must not keep the others from running: the first
    // failure is passed on once every task has run and the manager is done.
    std::exception_ptr failure;
    for (;;)
    {
        // Take the run of lowest-priority tasks off the front, then run them
        // without the lock held: a task may register further tasks, which are
        // picked up by a later pass in priority order.
        std::vector<CleanupTask*> batch;
        mutex->Lock();
        {
            ThreadMutexLocker locker(mutex);
            if (tasks.empty())
                break;
            const int priority = tasks.front().second;
            auto end = std::find_if(tasks.begin(), tasks.end(),
                                    [priority](const auto& entry) { return entry.second != priority; });
            for (auto it = tasks.begin(); it != end; ++it)
                batch.push_back(it->first);
            tasks.erase(tasks.begin(), end);
        }
        for (CleanupTask* task : batch)
        {
            try
            {
                delete task;
            }
            catch (...)
            {
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }
    delete mutex;
    if (failure)
        std::rethrow_exception(failure);
}

void CleanupManager::AddTask(CleanupTask* task, int priority)
{
    mutex->Lock();
    ThreadMutexLocker locker(mutex);
    auto at = std::find_if(tasks.begin(), tasks.end(),
                           [priority](const auto& entry) { return entry.second >= priority; });
    tasks.insert(at, std::make_pair(task, priority));
}

void AddCleanupTask(CleanupTask* task, int priority)
{
    if (!theCleanupManager)
        theCleanupManager = new CleanupManager;
    theCleanupManager->AddTask(task, priority);
}

void RunCleanup()
{
    if (!theCleanupManager)
        return;
    // The pointer stays set while the tasks run, so they can still register,
    // and is emptied even when a task fails: the manager is gone either way.
    struct Forget
    {
        ~Forget() { theCleanupManager = nullptr; }
    } forget;
    delete theCleanupManager;
}

} // namespace VantorCleanup
