// Which components get Start, Update and LateUpdate in a frame where one of them changes others
// mid-pass: the passes visit components in creation order and look at each when its turn comes.
#include <functional>
#include <map>
#include <utility>

#include "EngineTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "tests/support/TestNames.h"

using namespace engine;

namespace {

// Shared by every Scripted component and read by the tests as the result. Entries have the form
// name.callback, and their order is what the rows compare, so a test has to empty it before the
// stretch it wants to check.
std::vector<std::string> g_log;
using Log = std::vector<std::string>;

// Logs each engine callback and then runs the action set for it, if there is one. This lets a row
// change other components from inside a pass, at the exact turn of the component that holds the
// action.
class Scripted : public Component {
 public:
  // Each runs once, at the next call of its callback.
  std::function<void()> AtStart, AtUpdate, AtLateUpdate;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    // Logged before the action runs, so the caller's entry comes ahead of what the action causes:
    // A.Update, then B.OnDisable.
    Note("Start");
    Run(AtStart);
  }
  void Update() override {
    Note("Update");
    Run(AtUpdate);
  }
  void LateUpdate() override {
    Note("Late");
    Run(AtLateUpdate);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { g_log.push_back(GetName() + "." + what); }
  static void Run(std::function<void()>& fn) {
    // The slot is emptied before the call, so the action cannot run again in the next frame. The
    // running function lives in the local f, which keeps it alive even if the action sets the same
    // slot anew.
    if (auto f = std::exchange(fn, nullptr)) f();
  }
};

// A, P (with its child Q) and B, created in that order and started; rows add objects of their own.
struct Scene {
  // Raw pointers that are not removed when an object is destroyed, so a row must not look up a
  // name after destroying its object. Adding a name twice replaces the earlier entry.
  std::map<std::string, GameObject*> Objects;
  GameObject* Add(const std::string& name, GameObject* parent = nullptr, bool enabled = true) {
    auto* go = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
    // The component is already live when SetEnabled is called, so one added with enabled = false
    // still logs Awake, OnEnable and OnDisable, as N does in the Start rows.
    go->AddComponent<Scripted>()->SetEnabled(enabled);
    Objects[name] = go;
    return go;
  }
  // Uses at(), so a misspelt name throws instead of quietly inserting a null pointer.
  GameObject* Go(const std::string& name) { return Objects.at(name); }
  Scripted* S(const std::string& name) { return Go(name)->GetComponent<Scripted>(); }
};

struct MidPassCase {
  const char* Name;
  std::function<void(Scene&)> Prepare;  // after the frame that started A, P, Q and B
  // Frame1 also holds what Prepare itself logs, because the log is cleared before Prepare and not
  // after it.
  Log Frame1, Frame2;
};

// A frame with all four components running: every Update comes before the first LateUpdate, and
// each pass keeps creation order.
const Log kAll{"A.Update", "P.Update", "Q.Update", "B.Update", "A.Late", "P.Late", "Q.Late", "B.Late"};

// The actions capture the Scene by reference and fire during the first Step after Prepare, while
// the test body still holds it.
const MidPassCase kCases[] = {
    {"UpdateDisablesALaterOne",
     [](Scene& s) { s.S("A")->AtUpdate = [&s] { s.S("B")->SetEnabled(false); }; },
     {"A.Update", "B.OnDisable", "P.Update", "Q.Update", "A.Late", "P.Late", "Q.Late"},
     {"A.Update", "P.Update", "Q.Update", "A.Late", "P.Late", "Q.Late"}},
    {"UpdateDisablesAnEarlierOne",
     [](Scene& s) { s.S("B")->AtUpdate = [&s] { s.S("A")->SetEnabled(false); }; },
     {"A.Update", "P.Update", "Q.Update", "B.Update", "A.OnDisable", "P.Late", "Q.Late", "B.Late"},
     {"P.Update", "Q.Update", "B.Update", "P.Late", "Q.Late", "B.Late"}},
    {"UpdateEnablesALaterStartedOne",
     [](Scene& s) {
       // Done between frames, so B.OnDisable heads Frame1. A then enables B before its turn in the
       // Update pass, and B misses nothing. It has started already, so no B.Start appears.
       s.S("B")->SetEnabled(false);
       s.S("A")->AtUpdate = [&s] { s.S("B")->SetEnabled(true); };
     },
     {"B.OnDisable", "A.Update", "B.OnEnable", "P.Update", "Q.Update", "B.Update", "A.Late", "P.Late", "Q.Late",
      "B.Late"},
     kAll},
    {"UpdateEnablesAnEarlierStartedOne",
     [](Scene& s) {
       // The reverse of the row before: the Update pass is past A when B enables it, so A gets no
       // Update in Frame1. The LateUpdate pass has yet to begin and does visit A.
       s.S("A")->SetEnabled(false);
       s.S("B")->AtUpdate = [&s] { s.S("A")->SetEnabled(true); };
     },
     {"A.OnDisable", "P.Update", "Q.Update", "B.Update", "A.OnEnable", "A.Late", "P.Late", "Q.Late", "B.Late"},
     kAll},
    {"UpdateDeactivatesAParent",
     [](Scene& s) { s.S("A")->AtUpdate = [&s] { s.Go("P")->SetActive(false); }; },
     {"A.Update", "P.OnDisable", "Q.OnDisable", "B.Update", "A.Late", "B.Late"},
     {"A.Update", "B.Update", "A.Late", "B.Late"}},
    {"UpdateReactivatesAParent",
     [](Scene& s) {
       // Switching P off takes Q with it, parent first. Both come back during A's Update, ahead of
       // their own turns, so they still update in the same frame.
       s.Go("P")->SetActive(false);
       s.S("A")->AtUpdate = [&s] { s.Go("P")->SetActive(true); };
     },
     {"P.OnDisable", "Q.OnDisable", "A.Update", "P.OnEnable", "Q.OnEnable", "P.Update", "Q.Update", "B.Update",
      "A.Late", "P.Late", "Q.Late", "B.Late"},
     kAll},
    {"ReactivatedParentLeavesAChildThatIsOffItself",
     [](Scene& s) {
       // Q is switched off by itself first, so switching P off afterwards logs only P.OnDisable.
       // Activating P does not undo Q's own setting, and Q stays silent in both frames.
       s.Go("Q")->SetActive(false);
       s.Go("P")->SetActive(false);
       s.S("A")->AtUpdate = [&s] { s.Go("P")->SetActive(true); };
     },
     {"Q.OnDisable", "P.OnDisable", "A.Update", "P.OnEnable", "P.Update", "B.Update", "A.Late", "P.Late", "B.Late"},
     {"A.Update", "P.Update", "B.Update", "A.Late", "P.Late", "B.Late"}},
    {"PooledRoundTripInOneUpdateKeepsUpdatingWithoutANewStart",
     [](Scene& s) {
       // Off and on again within one callback logs both changes, yet B keeps its place after Q and
       // its started state.
       s.S("A")->AtUpdate = [&s] {
         s.Go("B")->SetActive(false);
         s.Go("B")->SetActive(true);
       };
     },
     {"A.Update", "B.OnDisable", "B.OnEnable", "P.Update", "Q.Update", "B.Update", "A.Late", "P.Late", "Q.Late",
      "B.Late"},
     kAll},
    {"DeferredDestroyKeepsUpdatingUntilTheFrameEnds",
     [](Scene& s) { s.S("A")->AtUpdate = [&s] { Destroy(s.Go("B")); }; },
     {"A.Update", "P.Update", "Q.Update", "B.Update", "A.Late", "P.Late", "Q.Late", "B.Late", "B.OnDisable",
      "B.OnDestroy"},
     {"A.Update", "P.Update", "Q.Update", "A.Late", "P.Late", "Q.Late"}},
    {"ImmediateDestroyOfALaterOneSkipsIt",
     [](Scene& s) { s.S("A")->AtUpdate = [&s] { World::DestroyImmediate(s.Go("P")); }; },
     {"A.Update", "Q.OnDisable", "Q.OnDestroy", "P.OnDisable", "P.OnDestroy", "B.Update", "A.Late", "B.Late"},
     {"A.Update", "B.Update", "A.Late", "B.Late"}},
    {"ComponentAddedDuringUpdateStartsNextFrameFirst",
     [](Scene& s) { s.S("B")->AtUpdate = [&s] { s.Add("N"); }; },
     {"A.Update", "P.Update", "Q.Update", "B.Update", "N.Awake", "N.OnEnable", "A.Late", "P.Late", "Q.Late", "B.Late"},
     {"N.Start", "A.Update", "P.Update", "Q.Update", "B.Update", "N.Update", "A.Late", "P.Late", "Q.Late", "B.Late",
      "N.Late"}},
    {"LateUpdateDisablesALaterOne",
     [](Scene& s) { s.S("A")->AtLateUpdate = [&s] { s.S("Q")->SetEnabled(false); }; },
     {"A.Update", "P.Update", "Q.Update", "B.Update", "A.Late", "Q.OnDisable", "P.Late", "B.Late"},
     {"A.Update", "P.Update", "B.Update", "A.Late", "P.Late", "B.Late"}},
    {"LateUpdateEnablesALaterOne",
     [](Scene& s) {
       // B is off for the whole Update pass and is enabled by A's LateUpdate before its own turn
       // there, so Frame1 has B.Late without a B.Update.
       s.S("B")->SetEnabled(false);
       s.S("A")->AtLateUpdate = [&s] { s.S("B")->SetEnabled(true); };
     },
     {"B.OnDisable", "A.Update", "P.Update", "Q.Update", "A.Late", "B.OnEnable", "P.Late", "Q.Late", "B.Late"},
     kAll},
    {"MovedUnderAnInactiveParentGetsNoUpdates",
     [](Scene& s) {
       // Off is deactivated before any frame reaches it, so it logs no Start.
       s.Add("Off")->SetActive(false);
       // The move happens before B's turn, so B already misses this Update. Being moved under an
       // inactive parent logs no B.OnDisable; B just drops out of the passes.
       s.S("A")->AtUpdate = [&s] { s.Go("B")->GetTransform().SetParent(&s.Go("Off")->GetTransform()); };
     },
     {"Off.Awake", "Off.OnEnable", "Off.OnDisable", "A.Update", "P.Update", "Q.Update", "A.Late", "P.Late", "Q.Late"},
     {"A.Update", "P.Update", "Q.Update", "A.Late", "P.Late", "Q.Late"}},
    {"MovedBackUnderAnActiveRootUpdatesAgain",
     [](Scene& s) {
       // Q must sit under B before B is switched off, which is why both log OnDisable. Moving Q
       // back under the active P makes it update in the same frame, without a Q.OnEnable entry.
       s.Go("Q")->GetTransform().SetParent(&s.Go("B")->GetTransform());
       s.Go("B")->SetActive(false);
       s.S("A")->AtUpdate = [&s] { s.Go("Q")->GetTransform().SetParent(&s.Go("P")->GetTransform()); };
     },
     {"B.OnDisable", "Q.OnDisable", "A.Update", "P.Update", "Q.Update", "A.Late", "P.Late", "Q.Late"},
     {"A.Update", "P.Update", "Q.Update", "A.Late", "P.Late", "Q.Late"}},
    {"StartEnablingALaterNewOneStartsItInTheSamePass",
     [](Scene& s) {
       // M is created before N, so M's Start runs while the Start pass still has N ahead of it. N
       // is enabled in time, starts in that pass and gets both updates in Frame1.
       s.Add("M");
       s.Add("N", nullptr, false);
       s.S("M")->AtStart = [&s] { s.S("N")->SetEnabled(true); };
     },
     {"M.Awake", "M.OnEnable", "N.Awake",  "N.OnEnable", "N.OnDisable", "M.Start",  "N.OnEnable",
      "N.Start", "A.Update",   "P.Update", "Q.Update",   "B.Update",    "M.Update", "N.Update",
      "A.Late",  "P.Late",     "Q.Late",   "B.Late",     "M.Late",      "N.Late"},
     {"A.Update", "P.Update", "Q.Update", "B.Update", "M.Update", "N.Update", "A.Late", "P.Late", "Q.Late", "B.Late",
      "M.Late", "N.Late"}},
    {"StartEnablingAnEarlierNewOneStartsItNextFrame",
     [](Scene& s) {
       // Same action with the creation order swapped. N's turn in the Start pass is over when M
       // enables it, so N logs only OnEnable in Frame1. Not having started, it gets no Update or
       // LateUpdate until its Start opens Frame2.
       s.Add("N", nullptr, false);
       s.Add("M");
       s.S("M")->AtStart = [&s] { s.S("N")->SetEnabled(true); };
     },
     {"N.Awake", "N.OnEnable", "N.OnDisable", "M.Awake", "M.OnEnable", "M.Start", "N.OnEnable", "A.Update", "P.Update",
      "Q.Update", "B.Update", "M.Update", "A.Late", "P.Late", "Q.Late", "B.Late", "M.Late"},
     {"N.Start", "A.Update", "P.Update", "Q.Update", "B.Update", "N.Update", "M.Update", "A.Late", "P.Late", "Q.Late",
      "B.Late", "N.Late", "M.Late"}},
    {"ComponentAddedDuringStartWaitsForTheNextFrame",
     [](Scene& s) {
       // Here N does not exist yet when the Start pass begins. It gets Awake and OnEnable at once,
       // but the running pass does not reach it, unlike the N that was merely disabled two rows
       // up.
       s.Add("M");
       s.S("M")->AtStart = [&s] { s.Add("N"); };
     },
     {"M.Awake", "M.OnEnable", "M.Start", "N.Awake", "N.OnEnable", "A.Update", "P.Update", "Q.Update", "B.Update",
      "M.Update", "A.Late", "P.Late", "Q.Late", "B.Late", "M.Late"},
     {"N.Start", "A.Update", "P.Update", "Q.Update", "B.Update", "M.Update", "N.Update", "A.Late", "P.Late", "Q.Late",
      "B.Late", "M.Late", "N.Late"}},
    {"StartSwitchingItselfOffGetsNoUpdate",
     [](Scene& s) {
       s.Add("M");
       // M goes inactive inside its own Start, before the Update pass, so it appears in neither
       // pass of either frame.
       s.S("M")->AtStart = [&s] { s.Go("M")->SetActive(false); };
     },
     {"M.Awake", "M.OnEnable", "M.Start", "M.OnDisable", "A.Update", "P.Update", "Q.Update", "B.Update", "A.Late",
      "P.Late", "Q.Late", "B.Late"},
     kAll},
    {"InactiveNewOneNeitherStartsNorUpdatesUntilActivated",
     [](Scene& s) {
       // Deactivated before its first frame, so its Start is still owed. B activates it after the
       // Start pass of Frame1, which leaves M without a LateUpdate there; Frame2 begins with
       // M.Start.
       s.Add("M")->SetActive(false);
       s.S("B")->AtUpdate = [&s] { s.Go("M")->SetActive(true); };
     },
     {"M.Awake", "M.OnEnable", "M.OnDisable", "A.Update", "P.Update", "Q.Update", "B.Update", "M.OnEnable", "A.Late",
      "P.Late", "Q.Late", "B.Late"},
     {"M.Start", "A.Update", "P.Update", "Q.Update", "B.Update", "M.Update", "A.Late", "P.Late", "Q.Late", "B.Late",
      "M.Late"}},
};

class UpdatePassTest : public EngineTest, public ::testing::WithParamInterface<MidPassCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // After the base set-up, so that nothing logged before or during it reaches the test.
    g_log.clear();
  }
};

TEST_P(UpdatePassTest, VisitsEachComponentAsItIsWhenItsTurnComes) {
  const MidPassCase& row = GetParam();
  Scene scene;
  scene.Add("A");
  // The inner Add is an argument and must finish first, so P is created before Q and the order is
  // A, P, Q, B.
  scene.Add("Q", scene.Add("P"));
  scene.Add("B");
  // Starts the four components. Their Awake, OnEnable, Start and first updates are then cleared,
  // so the rows list only what follows.
  Engine::Step();
  g_log.clear();
  row.Prepare(scene);
  Engine::Step();
  // Compares the frame's log and empties it in one step, leaving the next frame to begin from
  // nothing.
  EXPECT_EQ(std::exchange(g_log, {}), row.Frame1);
  Engine::Step();
  EXPECT_EQ(std::exchange(g_log, {}), row.Frame2);
}

INSTANTIATE_TEST_SUITE_P(Rows, UpdatePassTest, ::testing::ValuesIn(kCases), testsupport::RowName());

// Hundreds of started, then pooled components cost nothing and come back in creation order.
class PooledPassTest : public EngineTest {};

TEST_F(PooledPassTest, PooledComponentsResumeInCreationOrder) {
  g_log.clear();
  Scene scene;
  for (int i = 0; i < 300; ++i) scene.Add("O" + std::to_string(i));
  Engine::Step();
  for (int i = 0; i < 300; ++i) scene.Go("O" + std::to_string(i))->SetActive(false);
  // A whole frame with all 300 inactive, so the later activation is not just a round trip within
  // one frame.
  Engine::Step();
  g_log.clear();
  // Activated out of order on purpose. The frame must still visit O7, O120, O250, which is
  // creation order and neither activation order nor text order, where O120 and O250 come before
  // O7.
  for (int i : {250, 7, 120}) scene.Go("O" + std::to_string(i))->SetActive(true);
  // Drops the OnEnable entries of the three, so only the passes are compared.
  g_log.clear();
  Engine::Step();
  EXPECT_EQ(g_log, (Log{"O7.Update", "O120.Update", "O250.Update", "O7.Late", "O120.Late", "O250.Late"}));
  g_log.clear();
}

// Callbacks declared at every access level, directly or by a base, all run; a type with only one of
// the two still gets that one.
class Counted : public Component {
 public:
  int Updates = 0, Lates = 0;
};
class PublicUpdate : public Counted {
 public:
  void Update() override { ++Updates; }
};
class PrivateUpdate : public Counted {
 private:
  void Update() override { ++Updates; }
  void LateUpdate() override { ++Lates; }
};
class ProtectedLate : public Counted {
 protected:
  void LateUpdate() override { ++Lates; }
};
class InheritsBoth : public PrivateUpdate {};
class OverridesAgain : public ProtectedLate {
 protected:
  void Update() override { ++Updates; }
  // Adds 10 where the base adds 1, so two frames give 20 only if this override runs instead of the
  // base's; the base alone would give 2.
  void LateUpdate() override { Lates += 10; }
};

TEST_F(PooledPassTest, EveryOverrideRunsWhateverItsAccessOrOwner) {
  auto* go = GameObject::Create("Kinds");
  // Each pair is the expected Updates and Lates after two frames. A 0 stands for a callback the
  // type does not override.
  std::vector<std::pair<Counted*, std::pair<int, int>>> kinds = {{go->AddComponent<PublicUpdate>(), {2, 0}},
                                                                 {go->AddComponent<PrivateUpdate>(), {2, 2}},
                                                                 {go->AddComponent<ProtectedLate>(), {0, 2}},
                                                                 {go->AddComponent<InheritsBoth>(), {2, 2}},
                                                                 {go->AddComponent<OverridesAgain>(), {2, 20}}};
  // The first step both starts the components and updates them, so two steps make two updates.
  Engine::Step();
  Engine::Step();
  for (size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(kinds[i].first->Updates, kinds[i].second.first) << "kind " << i;
    EXPECT_EQ(kinds[i].first->Lates, kinds[i].second.second) << "kind " << i;
  }
}

}  // namespace
