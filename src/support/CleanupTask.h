#pragma once

#include <utility>
#include <vector>

class ThreadMutex;

// Exit-time cleanup: tasks registered with a priority run once at exit, the
// lowest number first. A task does its work in its destructor, so running a
// task means deleting it.
namespace VantorCleanup
{

class CleanupTask
{
public:
    virtual ~CleanupTask() noexcept(false) = 0;
};

// Deletes one object.
template <class T>
class PtrDeletorCleanupTask : public CleanupTask
{
public:
    explicit PtrDeletorCleanupTask(T* target) : object(target) {}
    ~PtrDeletorCleanupTask() override { delete object; }

private:
    T* object;
};

// Deletes the object a global pointer holds and empties the pointer, so that
// nobody finds a dangling object there afterwards.
template <class T>
class DeletorCleanupTask : public CleanupTask
{
public:
    explicit DeletorCleanupTask(T** global) : target(global) {}
    ~DeletorCleanupTask() override
    {
        T* object = *target;
        *target = nullptr;
        delete object;
    }

private:
    T** target;
};

class CleanupManager
{
public:
    CleanupManager();
    // Runs every task, in batches of equal priority; see CleanupManager.cpp.
    ~CleanupManager() noexcept(false);
    CleanupManager(const CleanupManager&) = delete;
    CleanupManager& operator=(const CleanupManager&) = delete;

    // Takes ownership of task. It goes before every task of the same or a
    // higher priority, so equal priorities run newest first.
    void AddTask(CleanupTask* task, int priority);

private:
    std::vector<std::pair<CleanupTask*, int>> tasks;
    ThreadMutex* mutex;
};

extern CleanupManager* theCleanupManager;

// Creates the cleanup manager on first use and hands it the task.
void AddCleanupTask(CleanupTask* task, int priority);
// Runs and discards every registered task; harmless when there are none.
void RunCleanup();

} // namespace VantorCleanup
