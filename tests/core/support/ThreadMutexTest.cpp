#include "support/ThreadMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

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

// Another thread can lock the mutex at once (it would wait forever if the
// mutex were still held; the join gives up on it after a while).
void ExpectFreeForAnotherThread(ThreadMutex& mutex)
{
    std::atomic<bool> taken{false};
    std::thread other([&] {
        mutex.Lock();
        mutex.Unlock();
        taken = true;
    });
    for (int i = 0; i < 500 && !taken; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(taken) << "the mutex is still held";
    if (taken)
        other.join();
    else
        other.detach();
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

// Its owner may lock it again; another thread gets it only once every
// Lock has had its Unlock.
TEST(ThreadMutexTest, OwnerMayLockAgainAndUnlocksAsOften)
{
    ThreadMutex mutex;
    std::atomic<bool> taken{false};
    mutex.Lock();
    ASSERT_NO_THROW(mutex.Lock());
    std::thread other([&] {
        mutex.Lock();
        taken = true;
        mutex.Unlock();
    });
    mutex.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(taken) << "the mutex was free after one Unlock of two";
    mutex.Unlock();
    other.join();
    EXPECT_TRUE(taken);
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
    ExpectFreeForAnotherThread(mutex);

    EXPECT_THROW(
        {
            mutex.Lock();
            ThreadMutexLocker locker(&mutex);
            throw std::logic_error("leaving early");
        },
        std::logic_error);
    ExpectFreeForAnotherThread(mutex);

    // A guard without a mutex does nothing.
    EXPECT_NO_THROW(ThreadMutexLocker(nullptr));
}
