#include "support/ThreadMutex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
// Runs f, which must throw std::runtime_error, and returns its message.
template <class F>
std::string RuntimeErrorOf(F f)
{
    try
    {
        f();
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    ADD_FAILURE() << "no std::runtime_error was thrown";
    return std::string();
}
} // namespace

TEST(ThreadMutexTest, LocksAgainAfterUnlock)
{
    ThreadMutex mutex;
    mutex.Lock();
    mutex.Unlock();
    EXPECT_NO_THROW(mutex.Lock());
    mutex.Unlock();
}

// The mutex checks errors: a thread that locks it twice gets an error
// instead of a deadlock.
TEST(ThreadMutexTest, RelockingFromTheSameThreadFails)
{
    ThreadMutex mutex;
    mutex.Lock();
    EXPECT_EQ(RuntimeErrorOf([&] { mutex.Lock(); }), "ThreadMutex::Lock failed");
    mutex.Unlock();
}

TEST(ThreadMutexTest, DeletingALockedMutexFails)
{
    ThreadMutex* mutex = new ThreadMutex;
    mutex->Lock();
    EXPECT_EQ(RuntimeErrorOf([&] { delete mutex; }), "ThreadMutex::~ThreadMutex - CloseHandle failed");
}

TEST(ThreadMutexTest, LockerUnlocksOnEveryPathOut)
{
    ThreadMutex mutex;
    {
        mutex.Lock();
        ThreadMutexLocker locker(&mutex);
    }
    // Relocking would fail if the mutex were still held.
    EXPECT_NO_THROW(mutex.Lock());
    mutex.Unlock();

    EXPECT_THROW(
        {
            mutex.Lock();
            ThreadMutexLocker locker(&mutex);
            throw std::logic_error("leaving early");
        },
        std::logic_error);
    EXPECT_NO_THROW(mutex.Lock());
    mutex.Unlock();

    // A guard without a mutex does nothing.
    EXPECT_NO_THROW(ThreadMutexLocker(nullptr));
}
