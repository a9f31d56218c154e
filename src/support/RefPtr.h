#pragma once

#include <cstddef>
#include <utility>

// Counted pointer to a RefCountedObject. Building one from a raw pointer adopts
// the creator's count of 1 (the usual "new X" hand-over); use Share() to take
// an additional share of an object someone else already owns.
template <class T>
class RefPtr
{
public:
    RefPtr() : ptr(nullptr) {}
    RefPtr(std::nullptr_t) : ptr(nullptr) {}
    explicit RefPtr(T* adopted) : ptr(adopted) {}
    RefPtr(const RefPtr& other) : ptr(other.ptr) { Retain(); }
    RefPtr(RefPtr&& other) noexcept : ptr(other.ptr) { other.ptr = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& other) : ptr(other.Get()) { Retain(); }
    ~RefPtr() { Drop(); }

    // Takes the new share before releasing the old one, so self-assignment is harmless.
    RefPtr& operator=(const RefPtr& other)
    {
        T* old = ptr;
        ptr = other.ptr;
        Retain();
        if (old)
            old->Release();
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other)
        {
            Drop();
            ptr = other.ptr;
            other.ptr = nullptr;
        }
        return *this;
    }

    static RefPtr Share(T* object)
    {
        RefPtr result(object);
        result.Retain();
        return result;
    }

    void Reset() { Drop(); }
    T* Get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    bool operator==(const RefPtr& other) const { return ptr == other.ptr; }
    bool operator!=(const RefPtr& other) const { return ptr != other.ptr; }

private:
    void Retain() const
    {
        if (ptr)
            ptr->AddRef();
    }
    void Drop()
    {
        T* old = ptr;
        ptr = nullptr;
        if (old)
            old->Release();
    }

    T* ptr;
};
