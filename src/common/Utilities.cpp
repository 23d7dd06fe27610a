/*
 * Implements the shared helpers that need more than a header: account age, time texts, chance
 * rolls, target searches, reachability and child removal. They keep no state of their own;
 * account, server time, path graph and local player come from GameContext, and ray queries from
 * the lag compensation provider. The target searches run through one template that filters hits,
 * compares distances and then asks the sight test. When a source is absent each helper picks a
 * fixed answer, and these differ: sight defaults to visible, reachability to false.
 */
#include "common/Utilities.h"

#include <algorithm>
#include <cmath>

#include "common/AppConstants.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/World.h"
#include "platform/net/ILagCompensation.h"

namespace {

// Seconds since the account was created, or none (logged when the creation time is missing).
std::optional<double> SecondsSinceAccountCreation() {
  AccountInfo account = GameContext::Account();
  if (!account.HasPlayerInfo) return std::nullopt;
  if (!account.CreatedAt) {
    engine::Debug::Log("There is no account creation date.");
    return std::nullopt;
  }
  return (engine::DateTime::UtcNow() - *account.CreatedAt).TotalSeconds();
}

// Expects a value of zero or more: 7 becomes "07" and 12 stays "12".
void AppendTwoDigits(std::string& out, int value) {
  if (value <= 9) out += "0";
  out += std::to_string(value);
}

}  // namespace

// Counts down: with reqTime 3600 and an account 600.5 seconds old the result is 2999. It turns
// negative once the time has passed, and 0 can also mean that the age is unknown.
int Utilities::GetTimePassedAfterAccountCreation(int reqTime) {
  auto seconds = SecondsSinceAccountCreation();
  if (!seconds) return 0;
  return engine::TruncToInt(static_cast<double>(reqTime) - *seconds);
}

bool Utilities::IsTimePassedAfterAccountCreation(int reqTime) {
  auto seconds = SecondsSinceAccountCreation();
  if (!seconds) return false;
  // Truncating first means only whole seconds count: an age of 59.9 does not yet satisfy 60.
  return engine::TruncToInt(*seconds) >= reqTime;
}

std::string Utilities::GetRemainingTimeInString(int totalSeconds, bool displayHours) {
  // A negative count would print as "00:0-5".
  if (totalSeconds < 0) totalSeconds = 0;
  // Without displayHours the hours are dropped, not carried into the minutes: 3700 seconds gives
  // "01:40", and "01:01:40" with hours.
  const int hours = totalSeconds / 3600;
  const int minutes = (totalSeconds % 3600) / 60;
  const int seconds = totalSeconds % 60;
  std::string text;
  if (displayHours) {
    // 35999 is 9:59:59, the last count whose hour has a single digit.
    if (totalSeconds <= 35999) text += "0";
    text += std::to_string(hours);
    text += ":";
  }
  AppendTwoDigits(text, minutes);
  text += ":";
  AppendTwoDigits(text, seconds);
  return text;
}

std::string Utilities::ParseTotalSeconds(double totalSeconds) {
  const double totalMinutes = totalSeconds / 60.0;
  const double totalHours = totalSeconds / 3600.0;
  const double totalDays = totalSeconds / 86400.0;
  // Each unit is reduced by the next larger one, so the parts can be joined directly. For 1987200
  // seconds, which is 23 days, days is 23 mod 7 = 2 and weeks is 3, giving "3w , 2d".
  const int minutes = engine::Mod(engine::TruncToInt(totalMinutes), 60);
  const int hours = engine::TruncToInt(std::fmod(totalHours, 24.0));
  const int days = engine::TruncToInt(std::fmod(totalDays, 7.0));
  const int weeks = engine::Mod(engine::TruncToInt(totalDays / 7.0), 4);
  if (weeks > 0) return std::to_string(weeks) + "w , " + std::to_string(days) + "d";
  if (days > 0) return std::to_string(days) + "d , " + std::to_string(hours) + "h";
  return std::to_string(hours) + "h , " + std::to_string(minutes) + "m";
}

engine::Task<engine::DateTime> Utilities::GetTime() {
  engine::TaskSource<engine::DateTime> source;
  if (!GameContext::ServerTimeReader) {
    source.SetResult(engine::DateTime::UtcNow());
    return source.GetTask();
  }
  // The callback may run after this function has returned, so it captures its own copy of the
  // source rather than a reference to the local.
  GameContext::ServerTimeReader().Then([source](const std::string& text) {
    if (auto parsed = engine::DateTime::Parse(text)) {
      source.SetResult(*parsed);
    } else {
      engine::Debug::LogWarning("Server time text could not be parsed: {0}", text);
      source.SetFaulted();
    }
  });
  return source.GetTask();
}

bool Utilities::CalculateProbability(float probabValue) {
  return CalculateProbability(probabValue, engine::Random::Shared());
}

bool Utilities::CalculateProbability(float probabValue, engine::RandomSource& random) {
  // The strict comparison makes 0.25 succeed on draws 0 to 24, which is 25 of 100. A value of 0
  // never succeeds and 1 always does; 0.005 still wins on a draw of 0, so it acts as one percent.
  return probabValue * 100.0f > static_cast<float>(random.Range(0, 100));
}

engine::Transform* Utilities::GetClosesTransformInHits(const engine::Transform& targetTransform, const HitList& hits) {
  float best = 1000.0f;
  engine::Transform* result = nullptr;
  const engine::Vector3 from = targetTransform.GetPosition();
  for (const auto& hit : hits) {
    // A handle resolves until the end of the frame; an object destroyed this tick is not a target.
    if (!engine::IsAlive(hit.GameObject) || !engine::IsAlive(hit.Transform)) continue;
    engine::Transform* t = hit.Transform.Get();
    const float d = engine::Vector3::Distance(from, t->GetPosition());
    if (d < best) {
      best = d;
      result = t;
    }
  }
  return result;
}

namespace {

// Shared search behind both visible-enemy methods; the predicate decides which transforms to pass
// over. Exclusion is tested before distance, so an excluded transform can't become the best and
// hide a farther candidate.
template <class IsExcluded>
engine::Transform* ClosestVisible(const engine::Transform& center, const Utilities::HitList& hits,
                                  IsExcluded isExcluded) {
  if (hits.empty()) return nullptr;
  float best = 10000.0f;
  engine::Transform* result = nullptr;
  const engine::Vector3 from = center.GetPosition();
  for (const auto& hit : hits) {
    if (!engine::IsAlive(hit.GameObject) || !engine::IsAlive(hit.Transform)) continue;
    engine::Transform* t = hit.Transform.Get();
    if (isExcluded(t)) continue;
    const float d = engine::Vector3::Distance(from, t->GetPosition());
    // The sight ray is cast only for a candidate that beats the current best.
    if (d < best && Utilities::CheckIfEnemyVisibleToPlayer(center, *t)) {
      best = d;
      result = t;
    }
  }
  return result;
}

}  // namespace

engine::Transform* Utilities::GetClosestVisibleEnemy(const engine::Transform& centerTransform, const HitList& hits,
                                                     const engine::Transform* excludeTransform) {
  return ClosestVisible(centerTransform, hits,
                        [excludeTransform](const engine::Transform* t) { return t == excludeTransform; });
}

engine::Transform* Utilities::GetClosestVisibleEnemyList(const engine::Transform& centerTransform, const HitList& hits,
                                                         const std::vector<engine::Transform*>& excludeTransforms) {
  // Capturing the list by reference is enough because the predicate is used only until
  // ClosestVisible returns.
  return ClosestVisible(centerTransform, hits, [&excludeTransforms](const engine::Transform* t) {
    return std::find(excludeTransforms.begin(), excludeTransforms.end(), t) != excludeTransforms.end();
  });
}

bool Utilities::CheckIfEnemyVisibleToPlayer(const engine::Transform& centerTransform,
                                            const engine::Transform& targetTransform) {
  return CheckIfEnemyVisible(centerTransform.GetPosition(), targetTransform.GetPosition());
}

bool Utilities::CheckIfEnemyVisible(const engine::Vector3& center, const engine::Vector3& target) {
  const engine::Vector3 delta = target - center;
  const float distance = delta.Magnitude();
  // Also keeps a zero or tiny delta from being normalised for the ray below.
  if (distance < 0.3f) return true;
  net::ILagCompensation* queries = net::GetLagCompensationProvider();
  // Without a query provider nothing can be shown to block the view, so the target counts as
  // visible.
  if (!queries) return true;
  // Timed for the local participant's hero; with none (enemy test scene) the query has no participant.
  net::LagCompensatedHit hit;
  // The ray overshoots the target: at distance 5 it is 6 long. Hitting nothing at all means
  // visible.
  if (!queries->Raycast(center, delta.Normalized(), distance * 1.2f, GameContext::LocalPlayerAuthority(), hit, -1))
    return true;
  engine::GameObject* first = hit.GameObject.Get();
  if (!first) return true;
  const int wallLayer = GameContext::LayerFromName(GromvarConstants::AppConstants::Wall);
  // Only a wall as the first hit blocks sight; another object in front does not. If the wall
  // layer's name is unknown, nothing blocks.
  return wallLayer < 0 || first->GetLayer() != wallLayer;
}

bool Utilities::CheckIfTargetIsReachable(const engine::Vector3& centerPos, const engine::Vector3& targetPos,
                                         float reachDistbTreshold) {
  IPathGraphQuery* graph = GameContext::PathGraph;
  if (!graph) return false;
  // The start decides which connected area counts. The target is then compared with the nearest
  // point of that same area, so with a threshold of 1 a target 0.4 from it is reachable and one 3
  // away is not, even if it lies on another area.
  std::optional<int> area = graph->NearestNodeArea(centerPos);
  if (!area) return false;
  std::optional<engine::Vector3> nearest = graph->NearestPointInArea(targetPos, *area);
  if (!nearest) return false;
  return engine::Vector3::Distance(*nearest, targetPos) < reachDistbTreshold;
}

std::string Utilities::GetTrimmedString(const std::string& stringToTrim) {
  std::string out;
  out.reserve(stringToTrim.size());
  for (char c : stringToTrim)
    if (c != ' ' && c != '\r' && c != '\n' && c != '\t') out += c;
  return out;
}

void Utilities::DeleteTransformchilds(engine::Transform* relatedTransform, bool deleteFirst) {
  if (!relatedTransform) return;
  const int last = relatedTransform->ChildCount() - 1;
  const int first = deleteFirst ? 0 : 1;
  // Going backwards keeps the remaining indexes valid even if a child leaves the list at once.
  // With three children and deleteFirst false it destroys 2 and then 1; with no children last is
  // -1 and the loop does not run.
  for (int i = last; i >= first; --i)
    if (engine::Transform* child = relatedTransform->GetChild(i)) engine::Destroy(&child->GetGameObject());
}
