#pragma once

#include <pthread.h>

// Unnamed operating-system mutex guarding the singleton and cleanup lists.
// Failures throw std::runtime_error with fixed messages. Its owner may lock
// it again, as a mutex handle of the operating system allows: every Lock
// needs its Unlock before another thread gets the mutex.
class ThreadMutex
{
public:
    ThreadMutex();
    // Throws when the mutex cannot be closed (it is still locked), unless an
    // exception is already on its way out.
    ~ThreadMutex() noexcept(false);
    ThreadMutex(const ThreadMutex&) = delete;
    ThreadMutex& operator=(const ThreadMutex&) = delete;

    void Lock();
    void Unlock();

private:
    pthread_mutex_t handle;
};

// Unlocks a mutex that its owner has already locked when the scope ends,
// on every path out, exceptions included.
class ThreadMutexLocker
{
public:
    explicit ThreadMutexLocker(ThreadMutex* locked) : mutex(locked) {}
    ~ThreadMutexLocker()
    {
        if (mutex)
            mutex->Unlock();
    }
    ThreadMutexLocker(const ThreadMutexLocker&) = delete;
    ThreadMutexLocker& operator=(const ThreadMutexLocker&) = delete;

private:
    ThreadMutex* mutex;
};
