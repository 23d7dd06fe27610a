#pragma once
// Carries the player's season, all-time and cash scores to the backend on each menu visit once the
// backend client is signed in (at the visit's start or at the login): the cloud service signs each
// score from its own records (trophies, dollars), the client only relays it. When both posts are
// answered, the leaderboard panel fetches its boards again, so they show the visit's scores.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"

class LeaderboardScoreFlow : public engine::Component, public engine::Singleton<LeaderboardScoreFlow> {
 public:
  // A round of posts is out; the boards are fetched again when every post out is answered.
  bool Posting() const { return _posting; }
  // Rounds made (one per visit and login).
  int Rounds() const { return _rounds; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Post();

  bool _posting = false;
  int _rounds = 0;
  engine::Subscriptions _subscriptions;
};
