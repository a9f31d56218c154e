/*
 * Wraps a POSIX mutex made recursive, so the Lock-then-ThreadMutexLocker pattern works even when
 * the owner already holds it. Failed setup, locking or closing throws std::runtime_error.
 */
#include "support/ThreadMutex.h"

#include <exception>
#include <stdexcept>

ThreadMutex::ThreadMutex()
{
    pthread_mutexattr_t attributes;
    bool ok = pthread_mutexattr_init(&attributes) == 0;
    if (ok)
    {
        ok = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
             pthread_mutex_init(&handle, &attributes) == 0;
        pthread_mutexattr_destroy(&attributes);
    }
    if (!ok)
        throw std::runtime_error("ThreadMutex::ThreadMutex - CreateMutex failed");
}

ThreadMutex::~ThreadMutex() noexcept(false)
{
    // Throwing while another exception unwinds would end the program through std::terminate.
    if (pthread_mutex_destroy(&handle) != 0 && std::uncaught_exceptions() == 0)
        throw std::runtime_error("ThreadMutex::~ThreadMutex - CloseHandle failed");
}

void ThreadMutex::Lock()
{
    if (pthread_mutex_lock(&handle) != 0)
        throw std::runtime_error("ThreadMutex::Lock failed");
}

void ThreadMutex::Unlock()
{
    pthread_mutex_unlock(&handle);
}
