/*
 * Checks tweens and sequences by stepping the engine through known amounts of time and comparing
 * the animated value with one worked out by hand. The tests cover the ease curves, the timeline of
 * a sequence, loops, and the ways a tween ends: by completing, by being killed, or along with its
 * target. Most use a linear ease so that the expected value is a plain fraction of the way. Tweens
 * are made first and only move when the engine steps, so the order of creation, steps and checks
 * matters throughout.
 */
#include <cmath>

#include "EngineTest.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "platform/engine/TweenManager.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {
class TweenTestF : public EngineTest {};

// One point on an ease curve: E evaluated at T, a fraction of the duration, must come within 1e-5
// of Expected.
struct EaseCase {
  Ease E;
  float T;
  float Expected;
};

TEST_F(TweenTestF, EaseTable) {
  // This is the sine and cosine of 45 degrees, about 0.7071, which the sine eases reach at half
  // time: OutSine gives s and InSine gives 1 - s.
  const float s = std::sqrt(0.5f);
  EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InSine, 0.5f, 1.0f - s},
      {Ease::OutSine, 0.5f, s},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.5f * (1.0f - s)},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Easing::Evaluate(c.E, c.T), c.Expected, 1e-5f) << static_cast<int>(c.E) << " at " << c.T;
  // The loop walks the numeric values from Linear to InOutBounce, so an ease declared outside that
  // range is not checked. Both ends are compared exactly, because tweens are expected to land on
  // their end value without a rounding error.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << e;
    EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f) << e;
  }
  // OutBack overshoots before settling.
  float peak = 0;
  // Without an overshoot the largest sample would be 1, the value at the end.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, Easing::Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
}

TEST_F(TweenTestF, MoveReachesEndOnTimeAndCompletesOnce) {
  auto* go = GameObject::Create("Mover");
  int completed = 0;
  Tween t = tween::Move(go->GetTransform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Engine::Step(0.25f);
  // A quarter of the second has passed, so x is a quarter of 10.
  EXPECT_NEAR(go->GetTransform().GetPosition().x, 2.5f, 1e-4f);
  EXPECT_TRUE(t.IsActive());
  Engine::Step(0.5f);
  EXPECT_NEAR(go->GetTransform().GetPosition().x, 7.5f, 1e-4f);
  Engine::Step(0.5f);  // past the end: clamps to the end value
  EXPECT_EQ(go->GetTransform().GetPosition().x, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  // One more frame after the end shows that a finished tween neither runs nor reports completion
  // again.
  Engine::Step(0.5f);
  EXPECT_EQ(completed, 1);
}

// A tween started during Update counts time from that frame, like a wait started there.
class StartsTween : public Component {
 public:
  Tween Started;
  double StartTime = -1;
  int Frames = 0;

 protected:
  void Update() override {
    // Update runs every frame, so the counter lets only the first one start a tween; otherwise
    // each frame would start another on the same axis.
    if (Frames++ == 0) {
      StartTime = Time::GameTime();
      Started = tween::LocalMoveY(GetTransform(), 1.0f, 0.1f).SetEase(Ease::Linear);
    }
  }
};

TEST_F(TweenTestF, TweenCreatedInUpdateCoversNoTimeInItsFirstFrame) {
  auto* go = GameObject::Create("Starter");
  auto* c = go->AddComponent<StartsTween>();
  Engine::Step(0.05f);  // Start and the first Update: the tween is made and takes its start value
  ASSERT_TRUE(c->Started.IsActive());
  EXPECT_EQ(go->GetTransform().GetLocalPosition().y, 0.0f);
  Engine::Step(0.05f);
  // Only this step counts: 0.05 of 0.1 s is half way. Had the creating frame counted as well, y
  // would already be 1 here.
  EXPECT_NEAR(go->GetTransform().GetLocalPosition().y, 0.5f, 1e-4f);
  Engine::Step(0.05f);
  EXPECT_EQ(go->GetTransform().GetLocalPosition().y, 1.0f);
  EXPECT_FALSE(c->Started.IsActive());
}

TEST_F(TweenTestF, SequenceTimelineAppendJoinInsertIntervalCallback) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  std::vector<std::string> calls;
  Sequence s = Sequence::Create();
  s.Append(tween::ScaleX(a->GetTransform(), 2.0f, 0.2f).SetEase(Ease::Linear))     // 0.0 - 0.2
      .Join(tween::ScaleX(b->GetTransform(), 3.0f, 0.4f).SetEase(Ease::Linear))    // 0.0 - 0.4
      .Append(tween::ScaleX(a->GetTransform(), 1.0f, 0.2f).SetEase(Ease::Linear))  // 0.4 - 0.6
      .AppendCallback([&] { calls.push_back("end-of-a"); })                        // 0.6
      .AppendInterval(0.2f)                                                        // to 0.8
      .InsertCallback(0.1f, [&] { calls.push_back("at-0.1"); })
      .OnComplete([&] { calls.push_back("complete"); });
  // The joined tween outlasts the one it joins, so the next Append begins at 0.4 and not at 0.2:
  // 0.4 + 0.2 + 0.2 = 0.8. The callback inserted at 0.1 adds no length.
  EXPECT_NEAR(s.Duration(), 0.8f, 1e-6f);
  // Dt is the length of the step, while A and B are the x scales expected after it. Calls is the
  // running total of callbacks, not the number made in that step. In the first row b is a quarter
  // of the way from 1 to 3, hence 1.5.
  struct Row {
    float Dt, A, B;
    size_t Calls;
  } rows[] = {
      {0.1f, 1.5f, 1.5f, 1},  // t = 0.1
      {0.1f, 2.0f, 2.0f, 1},  // 0.2: a's first tween done
      {0.2f, 2.0f, 3.0f, 1},  // 0.4: b done, a's second tween takes its start value (2) now
      {0.1f, 1.5f, 3.0f, 1},  // 0.5
      {0.1f, 1.0f, 3.0f, 2},  // 0.6: the appended callback
      {0.1f, 1.0f, 3.0f, 2},  // 0.7: inside the interval
  };
  for (const auto& r : rows) {
    Engine::Step(r.Dt);
    EXPECT_NEAR(a->GetTransform().GetLocalScale().x, r.A, 1e-4f) << Time::GameTime();
    EXPECT_NEAR(b->GetTransform().GetLocalScale().x, r.B, 1e-4f) << Time::GameTime();
    EXPECT_EQ(calls.size(), r.Calls) << Time::GameTime();
  }
  // The rows add up to 0.7 s, so the interval still holds the sequence open although both objects
  // have stopped moving. The last 0.1 s ends it.
  EXPECT_TRUE(s.IsActive());
  Engine::Step(0.1f);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "at-0.1");
  EXPECT_EQ(calls[1], "end-of-a");
  EXPECT_EQ(calls[2], "complete");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTestF, SequenceEaseShapesTheWholeTimeline) {
  auto* go = GameObject::Create("Bar");
  Sequence s = Sequence::Create();
  // The two tweens fill one second between them. The ease set last belongs to the sequence and
  // bends the time fed to the whole line, while each tween stays linear within its own half.
  s.Append(tween::LocalMoveX(go->GetTransform(), 1.0f, 0.5f).SetEase(Ease::Linear))
      .Append(tween::LocalMoveX(go->GetTransform(), 2.0f, 0.5f).SetEase(Ease::Linear))
      .SetEase(Ease::InCubic);
  Engine::Step(0.5f);
  // InCubic(0.5) = 0.125 of the timeline: a quarter of the way through the first tween.
  EXPECT_NEAR(go->GetTransform().GetLocalPosition().x, 0.25f, 1e-4f);
  Engine::Step(0.25f);
  // InCubic(0.75) = 0.421875 -> 0.84375 through the first tween.
  EXPECT_NEAR(go->GetTransform().GetLocalPosition().x, 0.84375f, 1e-4f);
  Engine::Step(0.25f);
  EXPECT_EQ(go->GetTransform().GetLocalPosition().x, 2.0f);
}

TEST_F(TweenTestF, YoyoLoopsReturnAndRestartLoopsRewind) {
  auto* y = GameObject::Create("Yoyo");
  auto* r = GameObject::Create("Restart");
  auto* inc = GameObject::Create("Incremental");
  // Two Yoyo loops go out and back and so end at 0, while two Restart loops jump back to the start
  // and end at 1. Incremental begins each loop where the last one ended, so three of them end at
  // 3.
  tween::LocalMoveX(y->GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  tween::LocalMoveX(r->GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
  tween::LocalMoveX(inc->GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  struct Row {
    float T, Yoyo, Restart, Inc;
  } rows[] = {{0.5f, 0.5f, 0.5f, 0.5f}, {1.25f, 0.75f, 0.25f, 1.25f}, {1.75f, 0.25f, 0.75f, 1.75f},
              {2.0f, 0.0f, 1.0f, 2.0f}, {2.5f, 0.0f, 1.0f, 2.5f},     {3.0f, 0.0f, 1.0f, 3.0f}};
  double now = 0;
  for (const auto& row : rows) {
    // T is an absolute time, so the step is the distance from the row before. Going from 0.5 to
    // 1.25 crosses the end of a loop inside one step, and the 0.25 left over must count towards
    // the next loop: Yoyo is then at 0.75 on its way back.
    Engine::Step(static_cast<float>(row.T - now));
    now = row.T;
    EXPECT_NEAR(y->GetTransform().GetLocalPosition().x, row.Yoyo, 1e-4f) << row.T;
    EXPECT_NEAR(r->GetTransform().GetLocalPosition().x, row.Restart, 1e-4f) << row.T;
    EXPECT_NEAR(inc->GetTransform().GetLocalPosition().x, row.Inc, 1e-4f) << row.T;
  }
  // Finished tweens must leave the manager as well, including the two that ended a second before
  // the third.
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTestF, EndlessYoyoNeverCompletesAndSequenceCallbacksRepeatPerLoop) {
  auto* go = GameObject::Create("Hand");
  int completes = 0;
  Tween t = tween::LocalRotate(go->GetTransform(), {0, 0, 10}, 0.5f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&] { ++completes; });
  int callbacks = 0;
  Sequence s = Sequence::Create();
  // The callback sits in the middle of a 0.5 s timeline. Three loops take 1.5 s and call it once
  // each, and the rest of the 10 s must add no further calls.
  s.AppendInterval(0.25f).AppendCallback([&] { ++callbacks; }).AppendInterval(0.25f).SetLoops(3);
  Run(10.0);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(callbacks, 3);
  EXPECT_FALSE(s.IsActive());
  // With -1 loops the tween has no end of its own, so it takes a kill to stop it.
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTestF, ZeroDurationTweensEndAtOnceOrHoldTheirEndWhenLooping) {
  auto* arrow = GameObject::Create("Arrow");
  int done = 0;
  tween::LocalMoveX(arrow->GetTransform(), 5.0f, 0.0f).OnComplete([&] { ++done; });
  auto* other = GameObject::Create("Marker");
  // With no length and no last loop this tween can't finish by itself. It has to stay active
  // without trapping the engine in endless loops within one frame.
  Tween looping = tween::LocalMoveX(other->GetTransform(), -50.0f, 0.0f).SetLoops(-1, LoopType::Yoyo);
  Engine::Step();
  EXPECT_EQ(arrow->GetTransform().GetLocalPosition().x, 5.0f);
  EXPECT_EQ(done, 1);
  Run(1.0);
  EXPECT_TRUE(looping.IsActive());
  // Kill returns how many tweens it ended. The arrow's tween has another target and is already
  // over, so the count is 1.
  EXPECT_EQ(tween::Kill(&other->GetTransform()), 1);
  EXPECT_FALSE(looping.IsActive());
}

TEST_F(TweenTestF, KilledWithItsTargetAndNeverWritesOrCallsBackAfterwards) {
  auto* go = GameObject::Create("Doomed");
  auto* text = go->AddComponent<Text>();
  auto* survivor = GameObject::Create("Survivor");
  int writes = 0, callbacks = 0;
  // Both callbacks raise the same counter, so the final zero shows that the death of a target
  // calls neither of them. An explicit Kill does call OnKill, as the test of killing by target
  // shows.
  Tween fade = tween::Fade(*text, 0.0f, 1.0f).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
  // The getter and setter name no object, so SetTarget is what ties this tween to the life of the
  // text.
  Tween custom = tween::To<float>([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f).SetTarget(text);
  // A sequence over two objects stops when one of them dies, so its callbacks never see the dead one.
  Sequence seq = Sequence::Create();
  seq.Append(tween::Scale(go->GetTransform(), 2.0f, 1.0f))
      .Join(tween::Scale(survivor->GetTransform(), 2.0f, 1.0f))
      .AppendCallback([&] { ++callbacks; })
      .OnKill([&] { ++callbacks; });
  // A tween of the survivor whose callbacks belong to the doomed object: linked to it.
  Tween linked = tween::LocalMoveX(survivor->GetTransform(), 1.0f, 1.0f).SetLink(text).OnKill([&] { ++callbacks; });
  Engine::Step(0.1f);
  int before = writes;
  EXPECT_GT(before, 0);
  Destroy(go);
  Engine::Step(0.1f);  // destroyed at the end of this frame
  Engine::Step(0.1f);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(custom.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(linked.IsActive());
  // The frame in which Destroy was called may still write once, since the object only goes at its
  // end. Anything beyond that would be a write for a dead target.
  EXPECT_LE(writes, before + 1);
  int after = writes;
  float survivorScale = survivor->GetTransform().GetLocalScale().x;
  Run(2.0);
  EXPECT_EQ(writes, after);
  EXPECT_EQ(callbacks, 0);
  // The sequence stops with the survivor part way, and nothing moves it on or puts it back.
  EXPECT_EQ(survivor->GetTransform().GetLocalScale().x, survivorScale);
}

TEST_F(TweenTestF, KillByTargetAndCompleteJumpsToTheEnd) {
  auto* go = GameObject::Create("Camera");
  auto* cam = go->AddComponent<Camera>();
  cam->SetOrthographicSize(5);
  int completed = 0, killed = 0;
  Tween t = tween::OrthoSize(*cam, 7.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  Tween other = tween::LocalMoveX(go->GetTransform(), 3.0f, 1.0f);
  Engine::Step(0.2f);
  EXPECT_TRUE(tween::IsTweening(cam));
  // The camera and its transform are separate targets. Killing by the camera ends the size tween
  // only, so the move on the same object goes on.
  EXPECT_EQ(tween::Kill(cam), 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  float frozen = cam->GetOrthographicSize();
  Engine::Step(0.2f);
  // A kill leaves the value where it was. Complete, used on the other tween below, jumps to the
  // end value instead.
  EXPECT_EQ(cam->GetOrthographicSize(), frozen);
  EXPECT_TRUE(other.IsActive());
  other.Complete();
  EXPECT_EQ(go->GetTransform().GetLocalPosition().x, 3.0f);
  EXPECT_FALSE(other.IsActive());
}

// Run waits in two ways, first on the tween itself and then on a condition polled until a tween is
// no longer active. Resumed gets the game time after each wait, so its size tells how far the
// routine has come.
class WaitsForTween : public Component {
 public:
  std::vector<double> Resumed;
  Tween Target;
  Routine Run() {
    Target = tween::LocalMoveZ(GetTransform(), 1.0f, 0.5f);
    co_await Target;
    Resumed.push_back(Time::GameTime());
    // At 5 s this tween outlasts the test, so only a kill can end the second wait.
    Tween second = tween::LocalMoveZ(GetTransform(), 2.0f, 5.0f);
    // Named first: g++ 12 destroys a lambda temporary inside a co_await expression twice.
    WaitUntil untilKilled([second] { return !second.IsActive(); });
    co_await untilKilled;
    Resumed.push_back(Time::GameTime());
  }
};

TEST_F(TweenTestF, RoutinesAwaitCompletionOrKill) {
  auto* go = GameObject::Create("Waiter");
  auto* w = go->AddComponent<WaitsForTween>();
  w->StartCoroutine(w->Run());
  Run(1.0, 0.1f);
  ASSERT_EQ(w->Resumed.size(), 1u);
  // Completed in the Tweens phase of the frame at 0.5 s; the routine sees it on the next frame.
  EXPECT_NEAR(w->Resumed[0], 0.6, 1e-6);
  tween::Kill(&go->GetTransform());
  // The kill itself resumes nothing here; the routine needs a frame to check its condition again.
  Run(0.2, 0.1f);
  ASSERT_EQ(w->Resumed.size(), 2u);
}

TEST_F(TweenTestF, UnscaledTweensIgnoreTimeScale) {
  auto* go = GameObject::Create("Ui");
  auto* group = go->AddComponent<CanvasGroup>();
  group->SetAlpha(0);
  Tween scaled = tween::LocalMoveX(go->GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on unscaled time. With the time scale at 0, half a second
  // takes the alpha half way while the scaled move stays at its start.
  Tween real = tween::Fade(*group, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0);
  Engine::Step(0.5f);
  EXPECT_EQ(go->GetTransform().GetLocalPosition().x, 0.0f);
  EXPECT_NEAR(group->GetAlpha(), 0.5f, 1e-4f);
}

TEST_F(TweenTestF, RelativeAndCustomCurve) {
  auto* go = GameObject::Create("Shine");
  go->GetTransform().SetLocalPosition({1, 2, 3});
  // SetRelative turns the end value into an offset from the start: (1, 2, 3) + (1, 1, 1) ends at
  // (2, 3, 4).
  tween::LocalMove(go->GetTransform(), {1, 1, 1}, 1.0f).SetEase(Ease::Linear).SetRelative();
  // A curve that rises to 2 at the middle and comes back to 1.
  AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
  auto* other = GameObject::Create("Pop");
  // The curve's output is not clamped to 1, so the scale may pass its end value on the way. It
  // settles on 2 because the curve finishes at 1.
  tween::Scale(other->GetTransform(), 2.0f, 2.0f).SetEase(curve);  // 1 -> 2 scaled by the curve
  Engine::Step(1.0f);
  EXPECT_NEAR(go->GetTransform().GetLocalPosition().x, 2.0f, 1e-4f);
  EXPECT_NEAR(go->GetTransform().GetLocalPosition().z, 4.0f, 1e-4f);
  EXPECT_NEAR(other->GetTransform().GetLocalScale().x, 3.0f, 1e-4f);  // 1 + (2 - 1) * 2
  Engine::Step(1.0f);
  EXPECT_NEAR(other->GetTransform().GetLocalScale().x, 2.0f, 1e-4f);
}

TEST_F(TweenTestF, ShakeStaysWithinStrengthOnItsAxesAndEndsAtStart) {
  auto* go = GameObject::Create("MainCamera");
  go->GetTransform().SetLocalEulerAngles({30, 45, 0});
  Quaternion start = go->GetTransform().GetLocalRotation();
  Vector3 strength{0, 0, 1.35f};
  tween::ShakeRotation(go->GetTransform(), 0.3f, strength, 10, 90, true);
  float maxRoll = 0;
  // Thirty steps of 0.01 s cover the whole 0.3 s, so the check after the loop sees the shake
  // finished.
  for (int i = 0; i < 30; ++i) {
    Engine::Step(0.01f);
    // The offset is taken relative to the start rotation. Comparing Euler angles directly would
    // mix the roll with the 30 and 45 degrees the object already has.
    Quaternion off = (start.Inverse() * go->GetTransform().GetLocalRotation()).Normalized();
    Vector3 e = off.EulerAngles();
    // Angles can come back as 0 to 360, where a roll of -1 reads as 359; this maps it back to -1
    // so that the limit applies to both directions.
    auto signedDeg = [](float d) { return d > 180 ? d - 360 : d; };
    EXPECT_NEAR(signedDeg(e.x), 0.0f, 1e-3f);
    EXPECT_NEAR(signedDeg(e.y), 0.0f, 1e-3f);
    EXPECT_LE(std::fabs(signedDeg(e.z)), strength.z + 1e-3f);
    maxRoll = std::max(maxRoll, std::fabs(signedDeg(e.z)));
  }
  // The limits above would also hold if nothing moved, so this asks for a visible roll.
  EXPECT_GT(maxRoll, 0.1f);
  EXPECT_LT(Quaternion::Angle(start, go->GetTransform().GetLocalRotation()), 1e-3f);
}

TEST_F(TweenTestF, PunchSwingsOutAndComesBack) {
  auto* go = GameObject::Create("Card");
  float peak = 0, trough = 0;
  tween::PunchScale(go->GetTransform(), {-2, 0, 0}, 0.2f, 1, 1).SetEase(Ease::Linear);
  for (int i = 0; i < 20; ++i) {
    Engine::Step(0.01f);
    // The punch is negative, so the first swing is the smallest offset: peak keeps the minimum and
    // trough the maximum.
    float off = go->GetTransform().GetLocalScale().x - 1.0f;
    peak = std::min(peak, off);
    trough = std::max(trough, off);
    EXPECT_EQ(go->GetTransform().GetLocalScale().y, 1.0f);
  }
  EXPECT_NEAR(peak, -2.0f, 0.05f);  // the first swing reaches the punch
  EXPECT_GT(trough, 0.0f);          // elasticity 1 swings past the start
  EXPECT_EQ(go->GetTransform().GetLocalScale().x, 1.0f);
}

TEST_F(TweenTestF, CurvedPathGoesThroughItsPointsAndEndsOnTarget) {
  auto* go = GameObject::Create("Missile");
  Vector3 p{0, 1, 0}, target{4, 0, 2};
  Vector3 mid{2, 0.5f + 1 + 1.5f, 1};
  tween::Path(go->GetTransform(), {p, mid, target}, 1.0f, 10).SetEase(Ease::Linear);
  float best = 1e9f;
  for (int i = 0; i < 100; ++i) {
    Engine::Step(0.01f);
    // A step may fall on either side of the middle point, so the closest approach over the whole
    // flight is compared with a small distance.
    best = std::min(best, Vector3::Distance(go->GetTransform().GetPosition(), mid));
  }
  EXPECT_LT(best, 0.05f);
  EXPECT_EQ(go->GetTransform().GetPosition(), target);
}

TEST_F(TweenTestF, NestedTweensTakeStartValuesWhenReachedAndBuildingAfterStartIsRefused) {
  auto* go = GameObject::Create("Level");
  Sequence s = Sequence::Create();
  s.Append(tween::ScaleX(go->GetTransform(), 1.5f, 0.2f).SetEase(Ease::Linear));
  Engine::Step(0.1f);
  LogCapture log;
  Tween late = tween::ScaleY(go->GetTransform(), 3.0f, 0.5f);
  // The step above has started the sequence, so it refuses the tween with a warning and its length
  // stays 0.2.
  s.Append(late);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "already started"));
  EXPECT_NEAR(s.Duration(), 0.2f, 1e-6f);
  Engine::Step(0.1f);
  EXPECT_EQ(go->GetTransform().GetLocalScale().x, 1.5f);
  EXPECT_FALSE(s.IsActive());
  // The refused tween plays on its own.
  EXPECT_TRUE(late.IsActive());
  EXPECT_GT(go->GetTransform().GetLocalScale().y, 1.0f);
}

}  // namespace
