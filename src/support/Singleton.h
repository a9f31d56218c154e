#pragma once

// Base of every singleton listed by the CommonSingletonManager. On deletion a
// listed singleton unlists itself, which resets its accessor's slot id to 0.
class Singleton
{
public:
    Singleton() : slotIdRef(nullptr) {}
    virtual ~Singleton() noexcept(false);
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    friend class CommonSingletonManager;
    unsigned* slotIdRef;
};
