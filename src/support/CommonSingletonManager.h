#pragma once

#include <cstddef>
#include <vector>

class Singleton;
class ThreadMutex;

// Lists the process's singletons by slot id (1-based). It does not own them:
// each singleton registers its own cleanup task, and this manager is deleted
// after them by a task of its own.
class CommonSingletonManager
{
public:
    // Creates the manager, stores it in theSingletonManager and registers its
    // deletion with priority 1000010. Called once, first thing at start-up.
    static void Create();

    ~CommonSingletonManager() noexcept(false);
    CommonSingletonManager(const CommonSingletonManager&) = delete;
    CommonSingletonManager& operator=(const CommonSingletonManager&) = delete;

    // The singleton listed under slotId, created with create() when there is
    // none; a slot id of 0 is given the next slot at the end of the list.
    Singleton* GetSingleton(unsigned& slotId, Singleton* (*create)());
    // Forgets the singleton under slotId and resets slotId to 0.
    void Unregister(unsigned& slotId);

    std::size_t GetEntryCount() const { return entries.size(); }
    Singleton* GetEntry(std::size_t index) const { return entries[index]; }

private:
    CommonSingletonManager();

    ThreadMutex* mutex;
    std::vector<Singleton*> entries;
};

// The one manager; empty before start-up and after the exit-time cleanup.
extern CommonSingletonManager* theSingletonManager;
