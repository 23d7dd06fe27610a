/*
 * Pins down what listeners may do while an event is being raised: subscribe, unsubscribe, raise
 * again, clear the event or destroy their own owner. Most tests record the calls in a list or
 * counter and compare it after one or two raises, so both the order and the moment a change takes
 * effect are visible. The later tests cover lifetimes, where an owner or the event itself goes
 * before the subscription does.
 */
#include "EngineTest.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

class EventTestF : public EngineTest {};

TEST_F(EventTestF, CallsInSubscriptionOrderAndTwiceForADoubleSubscription) {
  Event<int> e;
  std::vector<std::string> calls;
  auto a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  auto b = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  auto a2 = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));
  Event<> empty;
  empty.Raise();  // no listeners: nothing happens
}

TEST_F(EventTestF, ChangesDuringARaiseTakeEffectOnTheNextRaise) {
  Event<> e;
  std::vector<std::string> calls;
  Subscription second, added;
  auto first = e.Subscribe([&] {
    calls.push_back("first");
    second.Reset();  // removes a listener that has not run yet
    // The check on added keeps the second raise from subscribing once more. In the first raise the
    // new listener waits and the removed one is skipped, leaving "first" alone; the final count is
    // 2, first and added.
    if (!added.Active()) added = e.Subscribe([&] { calls.push_back("added"); });
  });
  second = e.Subscribe([&] { calls.push_back("second"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
  EXPECT_EQ(e.ListenerCount(), 2u);
}

TEST_F(EventTestF, AListenerMayUnsubscribeItself) {
  Event<> e;
  int calls = 0;
  // Declared ahead of the Subscribe call so that the handler can capture it by reference and reset
  // it from inside.
  Subscription self;
  self = e.Subscribe([&] {
    ++calls;
    self.Reset();
  });
  auto other = e.Subscribe([&] { ++calls; });
  e.Raise();
  e.Raise();
  // The first raise calls both listeners and the second only the other one: 2 + 1 = 3.
  EXPECT_EQ(calls, 3);
}

TEST_F(EventTestF, ClearingOrRaisingAgainInsideAHandlerIsSafe) {
  Event<int> e;
  std::vector<int> calls;
  auto a = e.Subscribe([&](int depth) {
    calls.push_back(depth);
    if (depth == 0) e.Raise(1);  // nested raise
  });
  auto b = e.Subscribe([&](int depth) {
    calls.push_back(10 + depth);
    if (depth == 0) e.Clear();
  });
  auto c = e.Subscribe([&](int depth) { calls.push_back(20 + depth); });
  e.Raise(0);
  // Raise(0) records 0, then the nested raise runs through all three listeners (1, 11, 21) before
  // the outer one goes on. Next b records 10 and clears the event, so c never gets depth 0 and 20
  // is absent.
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 21, 10}));
  EXPECT_EQ(e.ListenerCount(), 0u);
  calls.clear();
  e.Raise(0);
  EXPECT_TRUE(calls.empty());
}

class Listener : public Component {
 public:
  static inline Event<> Game;
  int Calls = 0;
  Subscription Sub;

 protected:
  void OnEnable() override {
    // Passing this as the owner ties the listener to the component's life, beside the Subscription
    // that also holds it.
    Sub = Game.Subscribe(this, [this] {
      ++Calls;
      Destroy(&GetGameObject());  // destroys its own owner during the raise
    });
  }
};

TEST_F(EventTestF, ListenersOfDestroyedOwnersAreSkippedEvenIfTheSubscriptionLives) {
  auto* a = GameObject::Create("A")->AddComponent<Listener>();
  auto* b = GameObject::Create("B")->AddComponent<Listener>();
  Subscription kept;
  int ownerless = 0;
  {
    // An owner-bound listener whose subscription outlives the owner.
    auto* c = GameObject::Create("C");
    kept = Listener::Game.Subscribe(c, [&] { ++ownerless; });
    Destroy(c);
  }
  Engine::Step();
  Listener::Game.Raise();
  // The counters are read before the next step, because the handlers have asked for A and B to be
  // destroyed and the pointers must not be used after that.
  EXPECT_EQ(a->Calls, 1);
  EXPECT_EQ(b->Calls, 1);
  EXPECT_EQ(ownerless, 0);
  Engine::Step();  // A and B are gone
  Listener::Game.Raise();
  // The count is zero although kept has not been reset: listeners with dead owners are dropped.
  EXPECT_EQ(Listener::Game.ListenerCount(), 0u);
}

TEST_F(EventTestF, SubscriptionsOutlivingTheirEventAreHarmless) {
  Subscription s;
  {
    Event<> e;
    s = e.Subscribe([] {});
    EXPECT_TRUE(s.Active());
  }
  // The event has left scope here, so Reset has to work without reaching into it.
  s.Reset();
  EXPECT_FALSE(s.Active());
}

}  // namespace
