// World positions and rotations are kept between reads: after any change along the chain to the
// root, a kept value must equal, bit for bit, the one of a fresh chain holding the same local values.
#include <functional>

#include "EngineTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "tests/support/TestNames.h"

using namespace engine;

namespace {

// Mid hangs under Root and Leaf under Mid. Other is a second root, outside that chain until a row
// moves something under it. The pointers don't own anything.
struct Chain {
  Transform *Root, *Mid, *Leaf, *Other;
};

struct TransformCase {
  const char* Name;
  std::function<void(Chain&)> Change;
};

// Each row is one way to make a kept world pose stale: moving, turning or scaling a transform, or
// changing who its parent is. A new operation that alters a pose needs a row here, since the test
// only knows the changes listed.
const TransformCase kCases[] = {
    {"RootMoved",
     [](Chain& c) {
       c.Root->SetPosition({4, -2, 9});
     }},
    {"RootTurned", [](Chain& c) { c.Root->SetRotation(Quaternion::Euler(10, 70, -5)); }},
    {"RootScaled",
     [](Chain& c) {
       c.Root->SetLocalScale({2, 0.5f, 3});
     }},
    {"MidLocalPosition",
     [](Chain& c) {
       c.Mid->SetLocalPosition({-1, 2, 0.25f});
     }},
    {"MidLocalRotation", [](Chain& c) { c.Mid->SetLocalRotation(Quaternion::Euler(0, -30, 45)); }},
    {"MidEulerAngles",
     [](Chain& c) {
       c.Mid->SetLocalEulerAngles({15, 0, 80});
     }},
    {"MidRotated",
     [](Chain& c) {
       c.Mid->Rotate({0, 33, 0});
     }},
    {"MidLookedAt",
     [](Chain& c) {
       c.Mid->LookAt(Vector3{7, 1, -3});
     }},
    {"MidTurnedFlat",
     [](Chain& c) {
       c.Mid->LookAtFlat({-7, 4, 2});
     }},
    {"LeafMovedInWorld",
     [](Chain& c) {
       c.Leaf->SetPosition({1, 1, 1});
     }},
    {"LeafMovedUnderAnotherKeepingWorld", [](Chain& c) { c.Leaf->SetParent(c.Other); }},
    {"LeafMovedUnderAnotherKeepingLocal", [](Chain& c) { c.Leaf->SetParent(c.Other, false); }},
    {"MidMovedUnderTheOther", [](Chain& c) { c.Mid->SetParent(c.Other, false); }},
    {"MidDetachedToTheRoot", [](Chain& c) { c.Mid->SetParent(nullptr); }},
    {"RootDetachedItsChildren", [](Chain& c) { c.Root->DetachChildren(); }},
    {"MidTranslated",
     [](Chain& c) {
       c.Mid->Translate({0.5f, 0, -0.5f});
     }},
    {"OtherMovedOnly",
     [](Chain& c) {
       // Other is no ancestor of the three in this row, so their poses must come out the same as
       // before.
       c.Other->SetPosition({-9, 0, 9});
     }},
    // A move keeps the rotations below cached; the turn after it must still reach them.
    {"RootMovedReadThenTurned",
     [](Chain& c) {
       c.Root->SetPosition({-2, 0, 6});
       (void)c.Leaf->GetRotation();
       (void)c.Leaf->GetPosition();
       c.Root->SetRotation(Quaternion::Euler(0, -25, 0));
     }},
    {"MidGivenItsOwnValuesThenTheRootTurned",
     [](Chain& c) {
       // Writing back the values Mid already has moves nothing. The read of the leaf that follows
       // makes its rotation current again, and the root's turn must still get through Mid to reach
       // it.
       c.Mid->SetLocalRotation(c.Mid->GetLocalRotation());
       c.Mid->SetLocalPosition(c.Mid->GetLocalPosition());
       (void)c.Leaf->GetRotation();
       c.Root->Rotate({0, 15, 0});
     }},
    {"LeafMovedUnderAnotherThenItsNewParentTurned",
     [](Chain& c) {
       // The read after the move keeps a rotation worked out under the new parent, so the turn
       // must reach the leaf through Other and no longer through Mid.
       c.Leaf->SetParent(c.Other);
       (void)c.Leaf->GetRotation();
       c.Other->SetLocalEulerAngles({0, 120, 0});
     }},
};

class TransformCacheTest : public EngineTest, public ::testing::WithParamInterface<TransformCase> {};

// A fresh chain with the same local values as `t` and its ancestors, never read before.
Transform* FreshCopy(const Transform* t) {
  // The recursion climbs to the root first, so each copy is created under a parent that already
  // has its values; a transform without a parent ends it.
  Transform* parent = t->GetParent() ? FreshCopy(t->GetParent()) : nullptr;
  auto& copy = GameObject::Create("Copy", parent)->GetTransform();
  // Only local values are copied. Copying world values would carry over the very results under
  // test, and a stale one would then match itself.
  copy.SetLocalPosition(t->GetLocalPosition());
  copy.SetLocalRotation(t->GetLocalRotation());
  copy.SetLocalScale(t->GetLocalScale());
  return &copy;
}

void ExpectSameBits(const Transform* t, const char* which) {
  // The copy is built on each call from the local values of that moment, so it follows any change
  // of parent too. It is a separate chain and leaves the tested one untouched.
  const Transform* fresh = FreshCopy(t);
  const Vector3 p = t->GetPosition(), fp = fresh->GetPosition();
  const Quaternion q = t->GetRotation(), fq = fresh->GetRotation();
  // The components are compared with no tolerance, so a kept value must come from the same
  // arithmetic as a new one, not merely land close to it.
  EXPECT_TRUE(p.x == fp.x && p.y == fp.y && p.z == fp.z) << which << " position";
  EXPECT_TRUE(q.x == fq.x && q.y == fq.y && q.z == fq.z && q.w == fq.w) << which << " rotation";
}

TEST_P(TransformCacheTest, AKeptWorldPoseEqualsAFreshOne) {
  Chain c{};
  c.Root = &GameObject::Create("Root")->GetTransform();
  c.Mid = &GameObject::Create("Mid", c.Root)->GetTransform();
  c.Leaf = &GameObject::Create("Leaf", c.Mid)->GetTransform();
  c.Other = &GameObject::Create("Other")->GetTransform();
  c.Root->SetPosition({1, 2, 3});
  c.Root->SetRotation(Quaternion::Euler(0, 40, 0));
  c.Root->SetLocalScale({1.5f, 1.5f, 1.5f});
  c.Mid->SetLocalPosition({0, 1, 2});
  c.Mid->SetLocalRotation(Quaternion::Euler(20, 0, 10));
  c.Leaf->SetLocalPosition({0.3f, 0, -1});
  c.Leaf->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  c.Other->SetPosition({5, 0, -5});
  c.Other->SetRotation(Quaternion::Euler(0, -60, 0));
  // Read everything once so that every value is kept, then change.
  for (Transform* t : {c.Root, c.Mid, c.Leaf, c.Other}) ExpectSameBits(t, "before");
  // The change runs on poses that have all been read, which is what gives it something stale to
  // leave behind.
  GetParam().Change(c);
  // The leaf goes first, before this test has read the poses above it again, so its own read has
  // to notice a change made further up.
  ExpectSameBits(c.Leaf, "leaf");
  ExpectSameBits(c.Mid, "mid");
  ExpectSameBits(c.Root, "root");
  // And again after a second change on top.
  c.Root->SetLocalPosition({-3, 0, 1});
  // Where the leaf still hangs below the root this move must carry it along; in the rows that took
  // it out of that chain it must stay where it was.
  ExpectSameBits(c.Leaf, "leaf after the root moved");
}

INSTANTIATE_TEST_SUITE_P(Changes, TransformCacheTest, ::testing::ValuesIn(kCases), testsupport::RowName());

}  // namespace
