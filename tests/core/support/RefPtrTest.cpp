/*
 * Checks RefPtr's counting of shares on RefCountedObject types. A new object starts with one
 * share, which the first RefPtr adopts; copies and Share each add one, and moves hand a share over
 * without changing the count. Releasing the last share deletes the object. Counted adds one to a
 * caller's int in its destructor, so each test can tell whether and when an object was destroyed.
 */
#include "support/RefCountedObject.h"
#include "support/RefPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
class Counted : public RefCountedObject
{
public:
    // Keeps a reference, so the int must outlive the object; each test keeps it in its own frame,
    // declared before any object.
    explicit Counted(int& deletions) : deletions(deletions) {}
    ~Counted() override { ++deletions; }

private:
    int& deletions;
};

class Derived : public Counted
{
public:
    using Counted::Counted;
};
} // namespace

TEST(RefPtrTest, LastOfThreeSharesDeletesTheObject)
{
    int deletions = 0;
    auto* first = new RefPtr<Counted>(new Counted(deletions));
    EXPECT_EQ((*first)->GetRefCount(), 1); // adopted, not raised
    auto* second = new RefPtr<Counted>(*first);
    RefPtr<Counted> third;
    third = *second;
    EXPECT_EQ(third->GetRefCount(), 3);

    // first and second live on the heap so they can be released before third, taking the count
    // from 3 to 1 without destroying the object.
    delete first;
    delete second;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(third->GetRefCount(), 1);
    third.Reset();
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(third);
}

TEST(RefPtrTest, AnObjectNeverHandedOverKeepsItsCount)
{
    int deletions = 0;
    {
        Counted object(deletions);
        EXPECT_EQ(object.GetRefCount(), 1);
        // A copy starts again with one owner; the source's count is untouched.
        RefPtr<Counted> shared(new Counted(deletions));
        Counted copy(*shared);
        EXPECT_EQ(copy.GetRefCount(), 1);
        EXPECT_EQ(shared->GetRefCount(), 1);
    }
    // Three destructions: the stack object, its copy, and the object shared held.
    EXPECT_EQ(deletions, 3);
}

TEST(RefPtrTest, AssignmentTakesTheNewShareBeforeReleasingTheOld)
{
    int deletions = 0;
    RefPtr<Counted> only(new Counted(deletions));
    RefPtr<Counted>& alias = only;
    only = alias; // the only share: releasing it first would delete the object
    EXPECT_EQ(deletions, 0);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->GetRefCount(), 1);

    RefPtr<Counted> other(new Counted(deletions));
    only = other;
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(other->GetRefCount(), 2);
}

TEST(RefPtrTest, ShareMovesAndConversionsKeepCountsRight)
{
    int deletions = 0;
    Counted* raw = new Counted(deletions);
    RefPtr<Counted> owner(raw);
    RefPtr<Counted> extra = RefPtr<Counted>::Share(raw);
    EXPECT_EQ(raw->GetRefCount(), 2);

    RefPtr<Counted> moved(std::move(extra));
    EXPECT_FALSE(extra);
    EXPECT_EQ(raw->GetRefCount(), 2);
    // owner already held raw, so taking moved's share releases owner's old one: 2 becomes 1, and
    // moved is left empty.
    owner = std::move(moved);
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_EQ(deletions, 0);

    RefPtr<Derived> derived(new Derived(deletions));
    RefPtr<Counted> base(derived);
    EXPECT_EQ(derived->GetRefCount(), 2);
    derived.Reset();
    // base and derived shared one Derived object, so only this second Reset destroys it.
    base.Reset();
    EXPECT_EQ(deletions, 1);
}
