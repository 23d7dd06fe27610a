#pragma once
// The shared toolbox: account-age checks, remaining-time texts, chance rolls, nearest and visible
// target searches, the reachability test, trimming, JSON conversion and in-place shuffles.
#include <string>
#include <type_traits>
#include <vector>

#include "common/GameContext.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Json.h"
#include "platform/engine/Random.h"
#include "platform/engine/Task.h"
#include "platform/engine/Transform.h"
#include "platform/net/LagCompensatedHit.h"

class Utilities {
 public:
  using HitList = std::vector<net::LagCompensatedHit>;

  // Account age (creation time from the sign-in information, now on the engine's UTC clock).
  // reqTime minus the seconds since creation, truncated; 0 without sign-in data.
  static int GetTimePassedAfterAccountCreation(int reqTime);
  // True when at least reqTime whole seconds have passed since creation; false without sign-in data.
  static bool IsTimePassedAfterAccountCreation(int reqTime);

  // "mm:ss", or "hh:mm:ss" with hours. Negative inputs are shown as 00:00.
  static std::string GetRemainingTimeInString(int totalSeconds, bool displayHours);
  // The two largest units: "3w , 2d", "1d , 1h" or "0h , 59m" (weeks counted modulo 4).
  static std::string ParseTotalSeconds(double totalSeconds);
  // The server's time (local UTC when no server time source is installed); a text that does not
  // parse faults the task.
  static engine::Task<engine::DateTime> GetTime();

  // True when probabValue x 100 beats a uniform draw in 0..99.
  static bool CalculateProbability(float probabValue);
  static bool CalculateProbability(float probabValue, engine::RandomSource& random);

  // Nearest hit object to targetTransform closer than 1000; ties keep the earlier hit; destroyed hits skipped.
  static engine::Transform* GetClosesTransformInHits(const engine::Transform& targetTransform, const HitList& hits);
  // Nearest hit visible from centerTransform, closer than 10000, other than the excluded transform(s).
  static engine::Transform* GetClosestVisibleEnemy(const engine::Transform& centerTransform, const HitList& hits,
                                                   const engine::Transform* excludeTransform = nullptr);
  static engine::Transform* GetClosestVisibleEnemyList(const engine::Transform& centerTransform, const HitList& hits,
                                                       const std::vector<engine::Transform*>& excludeTransforms);
  // Line of sight: visible under 0.3 away; otherwise hidden only when a ray of 1.2 x the distance
  // first hits a wall.
  static bool CheckIfEnemyVisibleToPlayer(const engine::Transform& centerTransform,
                                          const engine::Transform& targetTransform);
  static bool CheckIfEnemyVisible(const engine::Vector3& center, const engine::Vector3& target);
  // Reachability on the path graph (false when no path graph is installed).
  static bool CheckIfTargetIsReachable(const engine::Vector3& centerPos, const engine::Vector3& targetPos,
                                       float reachDistbTreshold);

  // True when the object exists and, for objects that can tell, the simulation still holds it as valid.
  template <class T>
  static bool IsObjectValid(const engine::Ref<T>& obj) {
    T* p = obj.Get();
    if (!p) return false;
    if constexpr (requires(T & t) { t.IsValid(); }) return p->IsValid();
    return true;
  }

  // Every space, carriage return, line feed and tab removed.
  static std::string GetTrimmedString(const std::string& stringToTrim);

  // JSON text of a record (fields by name, enums as numbers) and back. A text that does not read
  // gives a default record (logged).
  template <class T>
  static std::string GetConvertJson(const T& value) {
    return engine::json::ToJsonText(value);
  }
  template <class T>
  static T GetConvertReward(const std::string& rewardJson) {
    T value{};
    if (!engine::json::FromJsonText(rewardJson, value, "Converted record")) return T{};
    return value;
  }

  // Zero-based position of the key in the dictionary's enumeration order; -1 when absent.
  template <class Dictionary, class Key>
  static int GetIndexOfKeyInDictionary(const Dictionary& dictionary, const Key& key) {
    int index = 0;
    for (const auto& entry : dictionary) {
      if (entry.first == key) return index;
      ++index;
    }
    return -1;
  }

  // In-place shuffle: while n > 1, draw k in [0, n), decrease n, swap n and k.
  template <class List>
  static void ShuffleListPieces(List& list, engine::RandomSource& random) {
    int n = static_cast<int>(std::size(list));
    while (n > 1) {
      int k = random.Range(0, n);
      --n;
      std::swap(list[n], list[k]);
    }
  }
  template <class List>
  static void ShuffleListPieces(List& list) {
    ShuffleListPieces(list, engine::Random::Shared());
  }
  template <class Array>
  static void ShuffleArrayPieces(Array& array) {
    ShuffleListPieces(array, engine::Random::Shared());
  }

  // Destroys the children from the last to the first; the first stays unless deleteFirst.
  static void DeleteTransformchilds(engine::Transform* relatedTransform, bool deleteFirst);
  // Nothing to release in this engine: assets are content records and memory is owned.
  static void UnloadUnusedAssets() {}
  static void GarbageCollect() {}
};
