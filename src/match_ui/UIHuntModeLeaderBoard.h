#pragma once
// The live ranking of the match: one entry per participant (the local hero and the bots) in
// registration order, with the value that decides the race (total XP gained in a hunt, coins in
// co-op), re-sorted by animation whenever one value changes (one change per re-rank). A hunt hero
// that dies drops to the last live slot and out of the race; the leader's hero shows the crown.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class PlayerNetworkObject;
class UILeaderBoardPlayer;

class UIHuntModeLeaderBoard : public engine::Component {
 public:
  static constexpr float SlotMoveSeconds = 0.35f;
  static constexpr float SlotSpacing = 90.0f;
  // The ranking with `entries` entries and as many slots (part of the match HUD template).
  static UIHuntModeLeaderBoard* Create(engine::Transform& parent, int entries);
  static UIHuntModeLeaderBoard* Instance() { return _instance.Get(); }

  void Wire(engine::GameObject* panel, engine::GameObject* coinHeaderInfo, std::vector<UILeaderBoardPlayer*> entries,
            std::vector<engine::Transform*> slots);

  void Initialize();
  void ActivateUI();
  void GameEnded();
  // The per-frame work: one change found, one re-rank.
  void UpdateRanking();

  engine::GameObject* LeaderBoardPanel() const { return _animatedTransform.Get(); }
  const std::vector<engine::Ref<PlayerNetworkObject>>& GetPlayerList() const { return _playerNetworkObjects; }
  // The entries still in the race, in list order, and every entry the scene gave.
  std::vector<UILeaderBoardPlayer*> LivingEntries() const;
  std::vector<UILeaderBoardPlayer*> AllEntries() const;
  // Names by slot, top first ("" for a slot nobody holds).
  std::vector<std::string> SlotOrder() const;
  bool IsActive() const { return _isActive; }
  bool IsWaitAnimate() const { return _isWaitAnimate; }
  bool IsCoinHeaderShown() const { return _coinHeaderInfo && _coinHeaderInfo->ActiveSelf(); }
  int LivePlayerCount() const { return _livePlayerCount; }
  int ReRankCount() const { return _reRankCount; }
  // After each re-rank: the rank-0 entry's name.
  engine::Event<const std::vector<std::string>&, const std::string&> OnReRanked;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void Update() override { UpdateRanking(); }
  void OnDestroy() override;

 private:
  void Rebuild();
  bool CheckEntry(size_t i);
  void ReRank();
  void MoveToSlot(UILeaderBoardPlayer* entry, int slot, bool clearsWait);
  void RenumberEntries();

  static inline engine::Ref<UIHuntModeLeaderBoard> _instance;
  std::vector<engine::Ref<UILeaderBoardPlayer>> _allEntries;
  std::vector<engine::Ref<UILeaderBoardPlayer>> _leaderBoardPlayers;
  std::vector<engine::Ref<engine::Transform>> _playerPositions;
  std::vector<engine::Ref<PlayerNetworkObject>> _playerNetworkObjects;
  engine::Ref<engine::GameObject> _coinHeaderInfo;
  engine::Ref<engine::GameObject> _animatedTransform;
  int _detectedPlayerCount = 0;
  int _livePlayerCount = 0;
  int _reRankCount = 0;
  bool _isActive = false;
  bool _isWaitAnimate = false;
  bool _isInited = false;
  bool _overflowLogged = false;
  engine::Subscriptions _subscriptions;
};
