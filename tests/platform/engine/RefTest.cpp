#include <memory>

#include "EngineTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

class IHittable {
 public:
  virtual ~IHittable() = default;
  virtual int Hit() = 0;
};
class Crate : public Component, public IHittable {
 public:
  int Hit() override { return 7; }
};

class RefTestF : public EngineTest {};

TEST_F(RefTestF, ReadsNoneOnlyAfterTheEndOfTheFrame) {
  auto* go = GameObject::Create("Enemy");
  auto* crate = go->AddComponent<Crate>();
  Ref<GameObject> obj(go);
  Ref<Crate> comp(crate);
  Ref<IHittable> iface(static_cast<IHittable*>(crate));
  ASSERT_TRUE(iface);
  EXPECT_EQ(iface->Hit(), 7);
  Destroy(go);
  EXPECT_TRUE(obj);  // still there until the frame ends
  EXPECT_FALSE(IsAlive(obj));
  EXPECT_FALSE(IsAlive(iface));
  Engine::Step();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(iface);
  EXPECT_EQ(obj.Get(), nullptr);
  EXPECT_TRUE(obj == nullptr);
}

TEST_F(RefTestF, AReusedSlotDoesNotResurrectOldHandles) {
  auto* first = GameObject::Create("First");
  uint32_t index = first->HandleIndex();
  uint32_t generation = first->HandleGeneration();
  Ref<GameObject> old(first);
  Destroy(first);
  Engine::Step();
  // The freed slot is handed out again; the old handle must not see the newcomer.
  GameObject* second = nullptr;
  for (int i = 0; i < 8 && !second; ++i) {
    auto* g = GameObject::Create("Second");
    if (g->HandleIndex() == index) second = g;
  }
  ASSERT_NE(second, nullptr) << "the slot was not reused";
  EXPECT_NE(second->HandleGeneration(), generation);
  EXPECT_FALSE(old);
  EXPECT_NE(old.Get(), second);
  EXPECT_TRUE(Ref<GameObject>(second));
}

TEST_F(RefTestF, EqualityIsByTarget) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  Ref<GameObject> ra(a), ra2(a), rb(b), none;
  EXPECT_TRUE(ra == ra2);
  EXPECT_FALSE(ra == rb);
  EXPECT_TRUE(none == nullptr);
  Destroy(a);
  Destroy(b);
  Engine::Step();
  EXPECT_TRUE(ra == rb);  // both none now
  EXPECT_TRUE(ra == none);
}

TEST_F(RefTestF, DelayedDestroyWaitsGameSecondsAndAPlainDestroyWins) {
  auto* later = GameObject::Create("Later");
  auto* now = GameObject::Create("Now");
  Ref<GameObject> rl(later), rn(now);
  Destroy(later, 1.0f);
  Destroy(now, 5.0f);
  Destroy(now);
  Engine::Step(0.1f);
  EXPECT_FALSE(rn);
  Time::SetTimeScale(0.5f);
  Engine::Step(1.0f);  // 0.6 game seconds
  EXPECT_TRUE(rl);
  Engine::Step(0.8f);  // 1.0 game seconds
  EXPECT_FALSE(rl);
}

}  // namespace

namespace {

// An object held by a static whose clean-up was registered before the handle table existed: it is
// destroyed after the table would be, at process exit, and still releases its slot.
TEST(HandleTableAtExit, AnObjectOutlivingTheTableReleasesItsSlotSafely) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no object made before
  EXPECT_EXIT(
      {
        static std::unique_ptr<engine::Object> heldByAStatic;
        heldByAStatic = std::make_unique<engine::Object>();
        Ref<engine::Object> handle(heldByAStatic.get());
        if (!handle) std::_Exit(3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
