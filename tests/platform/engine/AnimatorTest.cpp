/*
 * Drives animators, particle systems, skeleton tracks and video players by stepping the engine
 * with chosen time steps, then checks states and the events raised. Small builder functions put
 * together one "Hero" controller, which Make attaches to a new object while collecting the names
 * of fired events. The steps are picked so that each expected value can be added up by hand.
 */
#include "EngineTest.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

// One number gives both defaults: for a bool parameter anything but 0 means true, so "Idle" starts
// as true.
AnimatorParameter Param(const char* name, AnimatorParameterType type, float def = 0) {
  AnimatorParameter p;
  p.Name = name;
  p.Type = type;
  p.DefaultFloat = def;
  p.DefaultBool = def != 0;
  return p;
}
// Event times are seconds of state time, not fractions of the length: "Hit" at 0.2 comes 0.2 s
// into the 0.5 s Attack.
AnimatorStateDef State(const char* name, float length, bool loop, std::vector<std::pair<float, const char*>> events,
                       const char* speedParameter = "") {
  AnimatorStateDef s;
  s.Name = name;
  s.Length = length;
  s.Loop = loop;
  s.SpeedParameter = speedParameter;
  for (auto& [t, f] : events) {
    AnimationEventDef e;
    e.Time = t;
    e.Function = f;
    s.Events.push_back(e);
  }
  return s;
}
AnimatorTransition Transition(const char* from, const char* to, std::vector<AnimatorCondition> conditions,
                              bool exitTime = false) {
  AnimatorTransition t;
  t.From = from;
  t.To = to;
  t.Conditions = std::move(conditions);
  t.HasExitTime = exitTime;
  return t;
}
// Only the parameter name is set and the rest keeps its defaults, which serve both for a bool that
// must be true and for a trigger.
AnimatorCondition If(const char* p) {
  AnimatorCondition c;
  c.Parameter = p;
  return c;
}

std::shared_ptr<AnimatorController> HeroController() {
  auto c = std::make_shared<AnimatorController>();
  c->Name = "Hero";
  c->Parameters = {Param("Idle", AnimatorParameterType::Bool, 1), Param("Run", AnimatorParameterType::Bool),
                   Param("die", AnimatorParameterType::Trigger),
                   Param("AttackSpeedMultiplier", AnimatorParameterType::Float, 1)};
  // "Idle" is both a state and a parameter here; the two are looked up separately. It is also the
  // state a new animator starts in.
  c->States = {State("Idle", 1.0f, true, {{0.0f, "Step"}, {0.5f, "Breath"}}), State("Run", 0.5f, true, {}),
               State("Attack", 0.5f, false, {{0.2f, "Hit"}}, "AttackSpeedMultiplier"),
               State("Die", 1.0f, false, {{1.0f, "Dead"}})};
  // Run has no transition out of its own, yet "die" still takes it to Die. Attack returns to Idle
  // with no condition, purely on reaching its exit time.
  c->Transitions = {Transition("", "Die", {If("die")}), Transition("Idle", "Run", {If("Run")}),
                    Transition("Attack", "Idle", {}, true)};
  return c;
}

class AnimatorTestF : public EngineTest {
 protected:
  Animator* Make() {
    auto* go = GameObject::Create("Hero");
    auto* a = go->AddComponent<Animator>();
    a->SetController(HeroController());
    // Subscribing after the controller is set loses nothing: the event at time 0 is raised by the
    // first step, not on entering the state.
    _sub = a->OnAnimationEvent.Subscribe([this](const AnimationEvent& e) { Fired.push_back(e.Function); });
    return a;
  }
  std::vector<std::string> Fired;
  // Keeps the handler attached for the whole test. It is declared after Fired, which the handler
  // writes to, and so is destroyed before it.
  Subscription _sub;
};

TEST_F(AnimatorTestF, EntersDefaultStateWithParameterDefaults) {
  Animator* a = Make();
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_TRUE(a->GetBool("Idle"));
  EXPECT_EQ(a->GetFloat("AttackSpeedMultiplier"), 1.0f);
  EXPECT_TRUE(a->HasCurrentClip());
}

TEST_F(AnimatorTestF, EventTimesFireOncePerCycleIncludingTheStart) {
  Make();
  // Idle: events at 0 and 0.5 of a 1 s loop.
  struct Row {
    float Dt;
    std::vector<std::string> Expected;
  } rows[] = {
      {0.25f, {"Step"}},
      {0.25f, {"Step", "Breath"}},
      {0.25f, {"Step", "Breath"}},
      {0.30f, {"Step", "Breath", "Step"}},  // wrapped past 1.0
  };
  // Fired is not cleared between rows, so each row lists everything since the start. The steps add
  // up to 0.25, 0.5, 0.75 and 1.05; an event exactly at the end of a step belongs to that step.
  for (auto& r : rows) {
    Engine::Step(r.Dt);
    EXPECT_EQ(Fired, r.Expected) << Time::GameTime();
  }
  // A step longer than a whole cycle still fires each event of each cycle once.
  Fired.clear();
  // This goes from 1.05 to 3.05 and passes 1.5 and 2.5 for "Breath", 2.0 and 3.0 for "Step".
  Engine::Step(2.0f);
  EXPECT_EQ(std::count(Fired.begin(), Fired.end(), "Step"), 2);
  EXPECT_EQ(std::count(Fired.begin(), Fired.end(), "Breath"), 2);
}

TEST_F(AnimatorTestF, SpeedParameterScalesEventTimesAndExitTimeReturnsToIdle) {
  Animator* a = Make();
  int hits = 0;
  a->SetEventHandler("Hit", [&](const AnimationEvent& e) {
    ++hits;
    EXPECT_EQ(e.State, "Attack");
  });
  a->SetFloat("AttackSpeedMultiplier", 2.0f);
  a->Play("Attack");
  // 0.05 s at double speed is 0.1 s of state time, still short of the event at 0.2.
  Engine::Step(0.05f);
  EXPECT_EQ(hits, 0);
  Engine::Step(0.05f);  // 0.1 s at double speed = 0.2 s of state time
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(a->CurrentState(), "Attack");
  Engine::Step(0.15f);  // 0.5 s of state time: the exit-time transition
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_EQ(hits, 1);
}

TEST_F(AnimatorTestF, TriggersAreUsedUpAndBoolsDriveTransitions) {
  Animator* a = Make();
  a->SetBool("Run", true);
  Engine::Step(0.01f);
  EXPECT_EQ(a->CurrentState(), "Run");
  a->SetTrigger("die");
  // Setting a trigger does not change the state at once; the trigger stays set until a step takes
  // the transition and uses it up.
  EXPECT_TRUE(a->IsTriggerSet("die"));
  Engine::Step(0.01f);
  EXPECT_EQ(a->CurrentState(), "Die");
  EXPECT_FALSE(a->IsTriggerSet("die"));
  // Die does not loop: its end event fires once and it stays.
  Engine::Step(1.5f);
  // The first long step already passed the end at 1.0 and raised "Dead". This one must not raise
  // it again, and the normalized time stays at 1 instead of growing.
  Engine::Step(1.0f);
  EXPECT_EQ(std::count(Fired.begin(), Fired.end(), "Dead"), 1);
  EXPECT_EQ(a->CurrentState(), "Die");
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTestF, UnknownNamesAreLoggedAndInactiveAnimatorsHold) {
  Animator* a = Make();
  LogCapture log;
  // An unknown state name leaves the current state alone and only logs a warning.
  a->Play("Attack7");
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Attack7"));
  a->SetBool("Fly", true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Parameter 'Fly' does not exist."));
  a->GetGameObject().SetActive(false);
  // An inactive object gets no time: after 0.7 s the state time is still 0.
  Engine::Step(0.7f);
  EXPECT_FLOAT_EQ(a->StateTime(), 0.0f);
  // Without a controller any state name is recorded, with no clip.
  auto* plain = GameObject::Create("Panel")->AddComponent<Animator>();
  plain->Play("cos_start");
  EXPECT_EQ(plain->CurrentState(), "cos_start");
  EXPECT_FALSE(plain->HasCurrentClip());
}

TEST_F(AnimatorTestF, ParticleSystemLifetime) {
  auto* root = GameObject::Create("Fx");
  auto* p = root->AddComponent<ParticleSystem>();
  auto* child = GameObject::Create("Sparks", &root->GetTransform())->AddComponent<ParticleSystem>();
  p->Duration = 1;
  p->StartLifetime = 0.5f;
  // Playing the parent starts the child as well, which its play count confirms.
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_EQ(child->PlayCount(), 1);
  Engine::Step(0.9f);
  EXPECT_TRUE(p->IsEmitting());
  // At 1.1 s emission has ended after its 1 s, but the last particles live 0.5 s longer, so the
  // system still plays. By 1.6 s they are gone too.
  Engine::Step(0.2f);
  EXPECT_FALSE(p->IsEmitting());
  EXPECT_TRUE(p->IsPlaying());  // particles still alive
  Engine::Step(0.5f);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FALSE(p->IsAlive());
  p->Play(false);
  // Stopping ends playing at once, while particles already out live on; 0.6 s outlasts their 0.5
  // s.
  p->Stop(false);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_TRUE(p->IsAlive());
  Engine::Step(0.6f);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(AnimatorTestF, SkeletonTrackQueueAndCompleteEvents) {
  auto* s = GameObject::Create("Hand")->AddComponent<SkeletonAnimation>();
  s->DefineAnimation("DragToMoveStart", 0.5f);
  s->DefineAnimation("DragToMoveLoop", 1.0f);
  std::vector<std::string> completes;
  auto sub = s->OnComplete.Subscribe([&](const TrackEntry& e) { completes.push_back(e.Animation); });
  ASSERT_TRUE(s->SetAnimation(0, "DragToMoveStart", false));
  // The second animation is queued on the same track and waits for the first to finish. The 0.1 s
  // left over from the step that ends the first goes into the loop, so its first cycle completes
  // at 1.5 and not at 1.6.
  ASSERT_TRUE(s->AddAnimation(0, "DragToMoveLoop", true, 0));
  Engine::Step(0.4f);
  EXPECT_EQ(s->CurrentAnimation(), "DragToMoveStart");
  Engine::Step(0.2f);  // 0.6: the start completed at 0.5 and the loop began
  EXPECT_EQ(s->CurrentAnimation(), "DragToMoveLoop");
  EXPECT_EQ(completes, std::vector<std::string>{"DragToMoveStart"});
  Engine::Step(1.0f);  // 1.6: the loop completed one cycle at 1.5
  EXPECT_EQ(completes.size(), 2u);
  EXPECT_EQ(completes.back(), "DragToMoveLoop");
  LogCapture log;
  // A missing animation gives a null entry and an error in the log, and the running loop is left
  // in place.
  EXPECT_EQ(s->SetAnimation(0, "Missing", true), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation not found: Missing"));
  EXPECT_EQ(s->CurrentAnimation(), "DragToMoveLoop");
}

TEST_F(AnimatorTestF, VideoLoopPointAfterLength) {
  auto* v = GameObject::Create("Intro")->AddComponent<VideoPlayer>();
  v->Length = 2;
  int loops = 0;
  auto sub = v->OnLoopPointReached.Subscribe([&](VideoPlayer*) { ++loops; });
  v->Play();
  Time::SetTimeScale(0);  // video runs on real time
  Engine::Step(1.5f);
  EXPECT_TRUE(v->IsPlaying());
  EXPECT_EQ(loops, 0);
  // 1.5 + 0.5 reaches the length of 2 exactly, which already counts as the loop point. Without
  // looping the player stops there.
  Engine::Step(0.5f);
  EXPECT_EQ(loops, 1);
  EXPECT_FALSE(v->IsPlaying());
  v->IsLooping = true;
  v->Play();
  // Playing again starts from 0, so 2.5 s pass the end once and leave 0.5 s of the next round.
  Engine::Step(2.5f);
  EXPECT_EQ(loops, 2);
  EXPECT_TRUE(v->IsPlaying());
  EXPECT_NEAR(v->GetTime(), 0.5, 1e-6);
}

}  // namespace
