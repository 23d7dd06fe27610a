/*
 * Checks when component callbacks fire and what lookups by type return as objects are created,
 * switched, disabled and destroyed. Recorder components push a line for every callback into the
 * shared g_log, while the tests move time forward with Engine::Step and compare what they drain
 * through Take. Since draining empties the log, each expectation covers only what happened since
 * the previous one. The last part runs a table of changes, each made between two lookups in the
 * same frame.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"
#include "tests/support/TestNames.h"

using namespace engine;

namespace {

// Kept at file scope because the components write to it without knowing the fixture. It outlives a
// single test, so SetUp has to empty it.
std::vector<std::string> g_log;

class Recorder : public Component {
 public:
  std::string Tag;
  explicit Recorder(std::string tag = "") : Tag(std::move(tag)) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // An empty Tag falls back to the object's name, so a plain Recorder on "A" logs "A.Awake", while
  // one tagged "first" logs "first.OnDestroy". Tags are what tell two recorders on one object
  // apart.
  void Note(const char* what) { g_log.push_back((Tag.empty() ? GetName() : Tag) + "." + what); }
};

class LifecycleTestF : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
  }
  // Returns the collected lines and leaves g_log empty in one step. A bare call therefore serves
  // to discard lines a test does not care about.
  std::vector<std::string> Take() { return std::exchange(g_log, {}); }
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTestF, AwakeAndOnEnableAtAddComponentStartBeforeFirstUpdateNextFrame) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Log{"A.Awake", "A.OnEnable"}));
  Engine::Step();
  EXPECT_EQ(Take(), (Log{"A.Start", "A.Update", "A.LateUpdate"}));
  Engine::Step();
  // No second A.Start: it runs once, ahead of the component's first Update.
  EXPECT_EQ(Take(), (Log{"A.Update", "A.LateUpdate"}));
}

// A component added during another's Update wakes at once and starts in the next frame.
class Spawner : public Component {
 protected:
  void Update() override {
    // Without this flag every frame would create another "Late", and the second Step below would
    // log a further Awake and OnEnable.
    if (!_done) {
      _done = true;
      GameObject::Create("Late")->AddComponent<Recorder>();
    }
  }

 private:
  bool _done = false;
};

TEST_F(LifecycleTestF, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject::Create("Spawner")->AddComponent<Spawner>();
  Engine::Step();
  // The new component also misses the LateUpdate of the frame it was born in, not just the Update.
  EXPECT_EQ(Take(), (Log{"Late.Awake", "Late.OnEnable"}));
  Engine::Step();
  EXPECT_EQ(Take(), (Log{"Late.Start", "Late.Update", "Late.LateUpdate"}));
}

TEST_F(LifecycleTestF, InactiveObjectsWakeWhenActivatedAndParentsToggleTheirSubtree) {
  auto* parent = GameObject::Create("P");
  // Switched off before the component is added, so adding it triggers no Awake. The child is never
  // switched off itself at this point; it is inactive only through its parent.
  parent->SetActive(false);
  parent->AddComponent<Recorder>();
  auto* child = GameObject::Create("C", &parent->GetTransform());
  child->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  Engine::Step();
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  // The parent finishes both of its callbacks before the child gets its first.
  EXPECT_EQ(Take(), (Log{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
  parent->SetActive(false);
  // Switching off also goes parent first, unlike destruction, which goes children first.
  EXPECT_EQ(Take(), (Log{"P.OnDisable", "C.OnDisable"}));
  // A child switched off on its own stays off when the parent comes back.
  child->SetActive(false);
  parent->SetActive(true);
  // Awake is not repeated on reactivation. P.Start is still owed, because no frame has run while P
  // was active, so it shows up in the next Step.
  EXPECT_EQ(Take(), (Log{"P.OnEnable"}));
  Engine::Step();
  EXPECT_EQ(Take(), (Log{"P.Start", "P.Update", "P.LateUpdate"}));
}

TEST_F(LifecycleTestF, DisabledComponentsSkipUpdatesAndStartWhenEnabled) {
  auto* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Drops the lines from adding and disabling, so that the empty log after the Step proves that a
  // disabled component gets neither Start nor Update.
  Take();
  Engine::Step();
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  EXPECT_EQ(Take(), (Log{"A.OnEnable"}));
  Engine::Step();
  EXPECT_EQ(Take(), (Log{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTestF, DestroyRunsAtTheEndOfTheFrameChildrenFirst) {
  auto* parent = GameObject::Create("P");
  parent->AddComponent<Recorder>();
  auto* child = GameObject::Create("C", &parent->GetTransform());
  child->AddComponent<Recorder>();
  // Gets Start out of the way, so the log compared at the end holds only the frame in which the
  // destroy takes place.
  Engine::Step();
  Take();
  Destroy(parent);
  EXPECT_TRUE(Take().empty());  // nothing happens at the call
  EXPECT_TRUE(parent->IsDestroyRequested());
  // The request was made on the parent only, yet the child reports it too.
  EXPECT_TRUE(child->IsDestroyRequested());
  Engine::Step();
  // Objects waiting to be destroyed still get a full frame. Each update phase covers both objects
  // before the next begins; then the child is disabled and destroyed completely before its parent.
  EXPECT_EQ(Take(), (Log{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "C.OnDisable", "C.OnDestroy",
                         "P.OnDisable", "P.OnDestroy"}));
  EXPECT_EQ(World::ObjectCount(), 0u);
}

// OnDisable and OnDestroy are paired with an earlier Awake: the object is inactive when the
// component is added, so nothing is owed to it at destruction.
TEST_F(LifecycleTestF, NeverAwakeComponentsGetNoDestroyCallbacks) {
  auto* go = GameObject::Create("A");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  Destroy(go);
  Engine::Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTestF, DestroyingOneComponentKeepsTheObject) {
  auto* go = GameObject::Create("A");
  auto* a = go->AddComponent<Recorder>("first");
  go->AddComponent<Recorder>("second");
  Take();
  Destroy(a);
  Destroy(a);  // idempotent
  Engine::Step();
  Log log = Take();
  // Counts one line instead of comparing the whole log, since the same frame also logs the updates
  // of both recorders. Two requests must still give one OnDestroy.
  EXPECT_EQ(std::count(log.begin(), log.end(), "first.OnDestroy"), 1);
  EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
  LogCapture capture;
  // A transform cannot be removed apart from its object: the request ends in a warning and the
  // object stays, hence the count of 1 below.
  Destroy(&go->GetTransform());
  Engine::Step();
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "transform cannot be destroyed"));
  EXPECT_EQ(World::ObjectCount(), 1u);
}

// Lookups by type see every change made since the last lookup, in the same frame: an addition, a
// destroy request (gone at once), an immediate destroy, a deactivation, another component of the
// same object; the order stays the creation order.
class Other : public Component {};

// One row of the table: a change made after a first lookup, and the tags expected from the lookups
// that follow it.
struct LookupCase {
  std::string Name;
  std::function<void(std::vector<GameObject*>&)> Change;  // objects a, b, c hold a Recorder each
  std::vector<std::string> Active;                        // FindObjectsOfType<Recorder>() by tag
  std::vector<std::string> All;                           // the same with the inactive ones
};

// The two expected lists differ only for "Deactivated", where c is missing from the active ones
// but still found with the inactive ones. A requested destroy hides a component from both lists,
// even before the frame ends.
const std::vector<LookupCase> kLookupCases = {
    {"Unchanged", [](std::vector<GameObject*>&) {}, {"a", "b", "c"}, {"a", "b", "c"}},
    {"Added",
     [](std::vector<GameObject*>&) { GameObject::Create("d")->AddComponent<Recorder>("d"); },
     {"a", "b", "c", "d"},
     {"a", "b", "c", "d"}},
    {"DestroyRequested", [](std::vector<GameObject*>& o) { Destroy(o[1]); }, {"a", "c"}, {"a", "c"}},
    {"DestroyedAtOnce", [](std::vector<GameObject*>& o) { World::DestroyImmediate(o[0]); }, {"b", "c"}, {"b", "c"}},
    {"Deactivated", [](std::vector<GameObject*>& o) { o[2]->SetActive(false); }, {"a", "b"}, {"a", "b", "c"}},
    {"ComponentDestroyed",
     [](std::vector<GameObject*>& o) { Destroy(o[1]->GetComponent<Recorder>()); },
     {"a", "c"},
     {"a", "c"}},
    {"OtherKindAdded",
     [](std::vector<GameObject*>& o) { o[0]->AddComponent<Other>(); },
     {"a", "b", "c"},
     {"a", "b", "c"}},
};

class TypeLookupTest : public LifecycleTestF, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(TypeLookupTest, ALookupSeesTheChangeAtOnce) {
  std::vector<GameObject*> objects;
  for (const char* tag : {"a", "b", "c"}) {
    objects.push_back(GameObject::Create(tag));
    objects.back()->AddComponent<Recorder>(tag);
  }
  auto tags = [](const std::vector<Recorder*>& found) {
    std::vector<std::string> out;
    for (Recorder* r : found) out.push_back(r->Tag);
    return out;
  };
  // Must stay ahead of the change: if a lookup result were kept and reused, only an earlier lookup
  // could make the later ones come out stale.
  ASSERT_EQ(tags(FindObjectsOfType<Recorder>()).size(), 3u);  // the lookup before the change
  GetParam().Change(objects);
  EXPECT_EQ(tags(FindObjectsOfType<Recorder>()), GetParam().Active);
  EXPECT_EQ(tags(FindObjectsOfType<Recorder>(true)), GetParam().All);
  Recorder* first = FindObjectOfType<Recorder>();
  ASSERT_NE(first, nullptr);
  // The single lookup must agree with the head of the list, so after a is destroyed at once it
  // gives "b".
  EXPECT_EQ(first->Tag, GetParam().Active.front());
  engine::Engine::Step();  // and after the frame's destroys
  // The Step carries out the pending destroys. The result must not move, because the requested
  // ones were already left out before it.
  EXPECT_EQ(tags(FindObjectsOfType<Recorder>()), GetParam().Active);
}

INSTANTIATE_TEST_SUITE_P(Changes, TypeLookupTest, ::testing::ValuesIn(kLookupCases), testsupport::RowName());

}  // namespace
