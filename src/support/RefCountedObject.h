#pragma once

// Base of every object shared through RefPtr. The count lives in the object
// itself so a plain pointer can always be turned back into a counted one.
// Counts are plain integers: counted objects stay on the GUI thread.
class RefCountedObject
{
public:
    RefCountedObject() : refCount(1) {}
    // A copy is a new object with a single owner; the count is never copied.
    RefCountedObject(const RefCountedObject&) : refCount(1) {}
    RefCountedObject& operator=(const RefCountedObject&) { return *this; }
    virtual ~RefCountedObject() = default;

    void AddRef() const { ++refCount; }
    // Deletes the object when the last share goes.
    void Release() const
    {
        if (--refCount == 0)
            delete this;
    }
    int GetRefCount() const { return refCount; }

private:
    mutable int refCount;
};
