// The lifecycle and handle contracts whose breach would corrupt the engine's state: each breach is
// an assertion failure (logged where assertions only log, fatal where they abort), and the engine
// refuses the breaching step instead of carrying it out.
#include <functional>
#include <string>

#include "EngineTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "tests/support/ExpectedAssertions.h"
#include "tests/support/TestNames.h"

using namespace engine;

namespace {

// Steps a frame from inside its own Update, once.
class NestedStepper : public Component {
 public:
  int Updates = 0;

 protected:
  void Update() override {
    if (++Updates == 1) Engine::Step();
  }
};

// Destroys its own object at once while that object is being torn down.
class SelfDestroyer : public Component {
 public:
  static inline int Destroys = 0;

 protected:
  void OnDestroy() override {
    ++Destroys;
    World::DestroyImmediate(&GetGameObject());
  }
};

struct Breach {
  std::string Name;
  std::string Message;
  // Breaks the contract; returns a check of the state afterwards (empty when it holds).
  std::function<std::string()> Run;
};

std::vector<Breach> Breaches() {
  return {
      {"a handle to a destroyed object is dereferenced", "handle to a destroyed or missing object",
       []() -> std::string {
         Ref<GameObject> ref(GameObject::Create("Gone"));
         Destroy(ref.Get());
         Engine::Step();
         return ref.operator->() == nullptr ? "" : "the dead handle gave a target";
       }},
      {"an empty handle is dereferenced", "handle to a destroyed or missing object",
       []() -> std::string {
         Ref<GameObject> ref;
         return ref.operator->() == nullptr ? "" : "the empty handle gave a target";
       }},
      {"a frame is stepped from inside a frame", "Engine::Step was called from inside a frame",
       []() -> std::string {
         auto* stepper = GameObject::Create("Stepper")->AddComponent<NestedStepper>();
         const auto frame = Time::FrameCount();
         Engine::Step();
         Engine::Step();
         if (stepper->Updates == 0 || stepper->Updates > 2) return std::string("the nested frame ran updates");
         return Time::FrameCount() == frame + 2 ? "" : "the nested frame advanced the clock";
       }},
      {"an object is destroyed at once from inside its own teardown", "destroyed at once from inside its own teardown",
       []() -> std::string {
         SelfDestroyer::Destroys = 0;
         GameObject* go = GameObject::Create("Doomed");
         go->AddComponent<SelfDestroyer>();
         Ref<GameObject> ref(go);
         World::DestroyImmediate(go);
         if (ref) return std::string("the object outlived its teardown");
         return SelfDestroyer::Destroys == 1 ? "" : "OnDestroy ran again";
       }},
  };
}

class ContractAssertionTest : public EngineTest, public ::testing::WithParamInterface<Breach> {};

TEST_P(ContractAssertionTest, IsAnAssertionFailureAndIsRefused) {
  const Breach& breach = GetParam();
#ifdef NDEBUG
  testsupport::ExpectedAssertions expected;
  LogCapture log;
  EXPECT_EQ(breach.Run(), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Assertion failed: ")) << "no assertion failure logged";
  EXPECT_TRUE(log.Contains(LogLevel::Error, breach.Message)) << "the log does not say: " << breach.Message;
#else
  EXPECT_DEATH((void)breach.Run(), breach.Message);
#endif
}

INSTANTIATE_TEST_SUITE_P(Breaches, ContractAssertionTest, ::testing::ValuesIn(Breaches()), testsupport::RowName());

}  // namespace
