/*
 * Keeps the process's singletons in a list indexed by 1-based slot id, guarded by a recursive
 * mutex. GetSingleton gives a zero id the next slot, creates the entry on first request and stores
 * the id's address in it. A singleton's destructor later uses that address to clear its entry and
 * reset the id.
 */
#include "support/CommonSingletonManager.h"
#include "support/CleanupTask.h"
#include "support/Singleton.h"
#include "support/ThreadMutex.h"

CommonSingletonManager* theSingletonManager = nullptr;

void CommonSingletonManager::Create()
{
    theSingletonManager = new CommonSingletonManager;
    VantorCleanup::AddCleanupTask(
        new VantorCleanup::DeletorCleanupTask<CommonSingletonManager>(&theSingletonManager), 1000010);
}

CommonSingletonManager::CommonSingletonManager() : mutex(new ThreadMutex) {}

CommonSingletonManager::~CommonSingletonManager() noexcept(false)
{
    delete mutex;
}

Singleton* CommonSingletonManager::GetSingleton(unsigned& slotId, Singleton* (*create)())
{
    mutex->Lock();
    ThreadMutexLocker locker(mutex);
    // Example: with two entries listed, a zero id becomes 3.
    if (slotId == 0)
        slotId = static_cast<unsigned>(entries.size()) + 1;
    if (entries.size() < slotId)
        entries.resize(slotId, nullptr);
    Singleton*& entry = entries[slotId - 1];
    if (!entry)
    {
        entry = create();
        entry->slotIdRef = &slotId;
    }
    return entry;
}

void CommonSingletonManager::Unregister(unsigned& slotId)
{
    mutex->Lock();
    ThreadMutexLocker locker(mutex);
    if (slotId > 0 && slotId <= entries.size())
        entries[slotId - 1] = nullptr;
    slotId = 0;
}

Singleton::~Singleton() noexcept(false)
{
    if (!slotIdRef)
        return;
    if (theSingletonManager)
        theSingletonManager->Unregister(*slotIdRef);
    else
        *slotIdRef = 0; // the manager is already gone: nothing left to unlist from
}
