/*
 * Ranks the match's participants and moves their entries between fixed slots. Initialize pairs
 * entries with participants through Rebuild; after that UpdateRanking looks for one changed value
 * per frame, and ReRank retires dead entries, sorts the rest and starts the slide animations.
 * _leaderBoardPlayers and _playerNetworkObjects are parallel lists, so an entry and its
 * participant must be removed together, while _allEntries keeps the retired entries too.
 * _isWaitAnimate holds back further checks until a ranked entry's move completes.
 */
#include "match_ui/UIHuntModeLeaderBoard.h"

#include <algorithm>

#include "common/GameContext.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/CameraController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match_ui/UILeaderBoardPlayer.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/Tweening.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

UIHuntModeLeaderBoard* UIHuntModeLeaderBoard::Create(engine::Transform& parent, int entries) {
  engine::GameObject* root = engine::GameObject::Create("UIHuntModeLeaderBoard", &parent);
  engine::GameObject* panel = engine::GameObject::Create("LeaderBoardPanel", &root->GetTransform());
  engine::GameObject* header = engine::GameObject::Create("CoinHeaderInfo", &panel->GetTransform());
  std::vector<UILeaderBoardPlayer*> players;
  std::vector<engine::Transform*> slots;
  for (int i = 0; i < entries; ++i) {
    engine::GameObject* slot = engine::GameObject::Create("Slot" + std::to_string(i), &panel->GetTransform());
    // Slots run downwards from the panel's origin: with a spacing of 90, slot 2 sits at y = -180.
    slot->GetTransform().SetLocalPosition({0, -SlotSpacing * static_cast<float>(i), 0});
    slots.push_back(&slot->GetTransform());
  }
  for (int i = 0; i < entries; ++i) {
    engine::GameObject* entry = engine::GameObject::Create("Player" + std::to_string(i), &panel->GetTransform());
    // Each entry starts on its own slot's position; later moves animate the entry's transform, and
    // the parts below "Animated" travel with it.
    entry->GetTransform().SetLocalPosition(slots[static_cast<size_t>(i)]->GetLocalPosition());
    engine::GameObject* animated = engine::GameObject::Create("Animated", &entry->GetTransform());
    auto part = [animated](const char* name) { return engine::GameObject::Create(name, &animated->GetTransform()); };
    auto* dead = part("DeadImage")->AddComponent<engine::Image>();
    dead->SetFillAmount(0);
    dead->GetGameObject().SetActive(false);
    auto* name = part("PlayerName")->AddComponent<engine::Text>();
    auto* xp = part("PlayerXp")->AddComponent<engine::Text>();
    auto* icon = part("PlayerIcon")->AddComponent<engine::Image>();
    auto* board = entry->AddComponent<UILeaderBoardPlayer>();
    board->Wire(&animated->GetTransform(), dead, name, xp, icon);
    players.push_back(board);
  }
  auto* ranking = root->AddComponent<UIHuntModeLeaderBoard>();
  ranking->Wire(panel, header, players, slots);
  return ranking;
}

void UIHuntModeLeaderBoard::Wire(engine::GameObject* panel, engine::GameObject* coinHeaderInfo,
                                 std::vector<UILeaderBoardPlayer*> entries, std::vector<engine::Transform*> slots) {
  _animatedTransform = panel;
  _coinHeaderInfo = coinHeaderInfo;
  _allEntries.assign(entries.begin(), entries.end());
  // Both lists start equal. ReRank later removes dead entries from this one only, so _allEntries
  // can still report the slots they hold.
  _leaderBoardPlayers = _allEntries;
  _playerPositions.assign(slots.begin(), slots.end());
  if (panel) panel->SetActive(false);
  if (coinHeaderInfo) coinHeaderInfo->SetActive(false);
}

void UIHuntModeLeaderBoard::Awake() {
  _instance = this;
  if (_animatedTransform) _animatedTransform->SetActive(false);
  if (_coinHeaderInfo) _coinHeaderInfo->SetActive(false);
}

void UIHuntModeLeaderBoard::OnDestroy() {
  // Cleared only while it still points here, so destroying an older panel does not drop a newer
  // one that has replaced it.
  if (_instance.Get() == this) _instance.Reset();
}

void UIHuntModeLeaderBoard::OnEnable() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { Initialize(); });
  _subscriptions += CameraController::OnSceneReadyForTutorial.Subscribe(this, [this] { Initialize(); });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
}

void UIHuntModeLeaderBoard::ActivateUI() {
  if (_animatedTransform) _animatedTransform->SetActive(true);
}

void UIHuntModeLeaderBoard::GameEnded() {
  GameManager* gm = GameManager::Instance();
  // Stops the checks in UpdateRanking but leaves the panel on screen with its last order.
  if (gm && gm->Object()) _isActive = false;
}

void UIHuntModeLeaderBoard::Initialize() {
  // Two events lead here, the game start and the scene being ready for the tutorial; the first to
  // arrive does the work and the other is ignored.
  if (_isInited) return;
  _isInited = true;
  ActivateUI();
  GameManager* gm = GameManager::Instance();
  // The number of heroes still in the race. It is taken from the dictionary here and lowered by
  // ReRank for each dead entry; Rebuild does not touch it.
  _livePlayerCount = gm ? static_cast<int>(gm->PlayerDictionary.size()) : 0;
  Rebuild();
  const Enums::GameMode mode = GameContext::CurrentGameMode();
  if (mode == Enums::GameMode::Coop && _coinHeaderInfo) _coinHeaderInfo->SetActive(true);
  // In this mode the whole object is switched off and _isActive stays false, so UpdateRanking
  // returns at once even if it is called.
  if (mode == Enums::GameMode::Try) {
    GetGameObject().SetActive(false);
    return;
  }
  _isActive = true;
}

// Pairs entry i with participant i in the dictionary's order and shows only the entries and slots
// whose participant has a valid network object. It runs at initialization and again whenever the
// dictionary's size differs from the last count seen.
void UIHuntModeLeaderBoard::Rebuild() {
  _playerNetworkObjects.clear();
  GameManager* gm = GameManager::Instance();
  std::vector<PlayerNetworkObject*> participants;
  if (gm)
    for (const auto& [participant, ref] : gm->PlayerDictionary) participants.push_back(participant.Get());
  const int count = static_cast<int>(participants.size());
  // With 4 entries and 6 participants the first 4 are shown and the warning is logged once,
  // however often the list is rebuilt.
  if (count > static_cast<int>(_leaderBoardPlayers.size()) && !_overflowLogged) {
    _overflowLogged = true;
    engine::Debug::LogWarning("The ranking has {0} entries for {1} participants; the rest are not ranked",
                              _leaderBoardPlayers.size(), count);
  }
  MainApp* app = MainApp::Instance();
  net::NetworkRunner* runner = app ? app->NetworkRunner() : nullptr;
  const net::PlayerRef local = runner ? runner->LocalPlayer() : net::PlayerRef::None();
  for (size_t i = 0; i < _leaderBoardPlayers.size(); ++i) {
    UILeaderBoardPlayer* entry = _leaderBoardPlayers[i].Get();
    engine::Transform* slot = i < _playerPositions.size() ? _playerPositions[i].Get() : nullptr;
    PlayerNetworkObject* participant = static_cast<int>(i) < count ? participants[i] : nullptr;
    const bool shown = participant && participant->Object() && participant->Object()->IsValid();
    if (entry) entry->GetGameObject().SetActive(shown);
    if (slot) slot->GetGameObject().SetActive(shown);
    if (!shown || !entry) continue;
    _playerNetworkObjects.emplace_back(participant);
    // Only an entry without a slot gets one here; an entry that ReRank has already moved keeps its
    // place through a rebuild.
    if (entry->SlotIndex() < 0) entry->SetSlotIndex(static_cast<int>(i));
    // The last argument is the participant's position in _playerNetworkObjects, which is why it is
    // appended just before.
    entry->Initialize(participant->PlayerName(), participant->SelectedHero(), participant->PlayerRef() == local,
                      static_cast<int>(_playerNetworkObjects.size()) - 1);
  }
  _detectedPlayerCount = count;
}

void UIHuntModeLeaderBoard::UpdateRanking() {
  // While entries are moving, changes are not read; they are found by comparison with the stored
  // values once the wait ends.
  if (!_isActive || _isWaitAnimate) return;
  GameManager* gm = GameManager::Instance();
  if (gm && !gm->Object()) return;
  const int count = gm ? static_cast<int>(gm->PlayerDictionary.size()) : 0;
  if (count != _detectedPlayerCount) Rebuild();
  bool changed = false;
  // Stops at the first change, so the other entries are compared on a later pass, after this
  // re-rank's animation.
  for (size_t i = 0; i < _leaderBoardPlayers.size() && !changed; ++i) changed = CheckEntry(i);
  if (changed) ReRank();
}

// Compares the hero's current value with the one stored in the entry and stores the new one on a
// difference, so the same change is reported once. A missing entry, participant, hero or XP
// controller counts as unchanged.
bool UIHuntModeLeaderBoard::CheckEntry(size_t i) {
  UILeaderBoardPlayer* entry = _leaderBoardPlayers[i].Get();
  if (!entry || i >= _playerNetworkObjects.size()) return false;
  PlayerNetworkObject* participant = _playerNetworkObjects[i].Get();
  if (!participant || !participant->Object() || !participant->Object()->IsValid()) return false;
  Player* hero = participant->GetPlayer();
  PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
  if (!xp) return false;
  switch (GameContext::CurrentGameMode()) {
    case Enums::GameMode::Hunt: {
      const int value = xp->GetPlayerGainTotalXP();
      const bool dead = hero->IsDead();
      // Death alone is a change too, since ReRank has to run to retire the entry even if the XP
      // stayed the same.
      if (value == entry->GetPlayerXp() && dead == entry->IsDead()) return false;
      entry->UpdateData(value, dead);
      return true;
    }
    case Enums::GameMode::Coop: {
      const int value = xp->GetPlayerCoin();
      if (value == entry->GetPlayerXp()) return false;
      // Coins share the entry's XP field, so ReRank sorts both modes alike; with false for dead, a
      // co-op entry is not retired.
      entry->UpdateData(value, false);
      return true;
    }
    default:
      return false;
  }
}

// Makes each entry's index equal its list position again, which ReRank needs after an erase has
// shifted the later ones.
void UIHuntModeLeaderBoard::RenumberEntries() {
  for (size_t i = 0; i < _leaderBoardPlayers.size(); ++i)
    if (UILeaderBoardPlayer* entry = _leaderBoardPlayers[i].Get()) entry->SetNetworkObjectIndex(static_cast<int>(i));
}

// Records the entry's slot at once and lets the movement follow, so SlotOrder reports the new
// place while the entry is still sliding. An index outside the slots is clamped: with 4 slots, 5
// becomes 3.
void UIHuntModeLeaderBoard::MoveToSlot(UILeaderBoardPlayer* entry, int slot, bool clearsWait) {
  if (_playerPositions.empty()) return;
  if (slot < 0 || slot >= static_cast<int>(_playerPositions.size())) {
    engine::Debug::LogWarning("The ranking has no slot {0}; the entry goes to the last one", slot);
    slot = std::clamp(slot, 0, static_cast<int>(_playerPositions.size()) - 1);
  }
  engine::Transform* target = _playerPositions[static_cast<size_t>(slot)].Get();
  entry->SetSlotIndex(slot);
  if (!target) return;
  engine::Tween move = engine::tween::LocalMove(entry->GetTransform(), target->GetLocalPosition(), SlotMoveSeconds)
                           .SetEase(engine::Ease::OutBack)
                           .SetLink(this);
  // Moves of ranked entries reopen UpdateRanking when they complete; moves of dead entries do not.
  if (clearsWait) move.OnComplete([this] { _isWaitAnimate = false; });
}

void UIHuntModeLeaderBoard::ReRank() {
  if (_livePlayerCount <= 0) return;
  _isWaitAnimate = true;
  // Walks backwards because erasing shifts the later elements. With 4 live heroes, one dead entry
  // goes to slot 3 and the count drops to 3; a second one in the same pass goes to slot 2, leaving
  // slots 0 and 1 to the living.
  for (size_t n = _leaderBoardPlayers.size(); n-- > 0;) {
    UILeaderBoardPlayer* entry = _leaderBoardPlayers[n].Get();
    if (!entry || !entry->IsDead()) continue;
    MoveToSlot(entry, _livePlayerCount - 1, false);
    // The index is read before the entry is erased, then used to drop its participant so that both
    // lists stay aligned.
    const int index = entry->GetNetworkObjectIndex();
    _leaderBoardPlayers.erase(_leaderBoardPlayers.begin() + static_cast<std::ptrdiff_t>(n));
    if (index >= 0 && index < static_cast<int>(_playerNetworkObjects.size()))
      _playerNetworkObjects.erase(_playerNetworkObjects.begin() + index);
    _livePlayerCount -= 1;
    RenumberEntries();
  }
  // A separate list is sorted, because reordering _leaderBoardPlayers itself would break its
  // pairing with _playerNetworkObjects.
  std::vector<UILeaderBoardPlayer*> order;
  for (const auto& e : _leaderBoardPlayers)
    if (e) order.push_back(e.Get());
  // Highest value first, with ties kept in list order: A 50, B 80, C 80 becomes B, C, A, so equal
  // heroes do not swap places between re-ranks.
  std::stable_sort(order.begin(), order.end(), [](const UILeaderBoardPlayer* a, const UILeaderBoardPlayer* b) {
    return a->GetPlayerXp() > b->GetPlayerXp();
  });
  for (size_t rank = 0; rank < order.size(); ++rank) {
    UILeaderBoardPlayer* entry = order[rank];
    MoveToSlot(entry, static_cast<int>(rank), true);
    const int index = entry->GetNetworkObjectIndex();
    if (index < 0 || index >= static_cast<int>(_playerNetworkObjects.size())) continue;
    // Each ranked hero is told its new rank, 0 for the leader, so a former leader is updated in
    // the same pass as the new one.
    if (PlayerNetworkObject* participant = _playerNetworkObjects[static_cast<size_t>(index)].Get())
      if (Player* hero = participant->GetPlayer())
        if (PlayerLifeController* life = hero->PlayerLifeController()) life->CrownImageOpen(static_cast<int>(rank));
  }
  ++_reRankCount;
  // Raised after all slot indexes are set, so listeners get the final order before the animations
  // end; the leader's name is empty when nobody is left in the race.
  OnReRanked.Raise(SlotOrder(), order.empty() ? std::string() : order.front()->GetPlayerName());
}

std::vector<UILeaderBoardPlayer*> UIHuntModeLeaderBoard::LivingEntries() const {
  std::vector<UILeaderBoardPlayer*> out;
  for (const auto& e : _leaderBoardPlayers)
    if (e) out.push_back(e.Get());
  return out;
}

std::vector<UILeaderBoardPlayer*> UIHuntModeLeaderBoard::AllEntries() const {
  std::vector<UILeaderBoardPlayer*> out;
  for (const auto& e : _allEntries)
    if (e) out.push_back(e.Get());
  return out;
}

std::vector<std::string> UIHuntModeLeaderBoard::SlotOrder() const {
  std::vector<std::string> out(_playerPositions.size());
  // Goes through all entries, so retired ones still appear in the slot where they dropped. Hidden
  // entries and those without a valid slot are skipped, and if two hold the same slot the later
  // one's name stays.
  for (const auto& e : _allEntries)
    if (e && e->GetGameObject().ActiveSelf() && e->SlotIndex() >= 0 && e->SlotIndex() < static_cast<int>(out.size()))
      out[static_cast<size_t>(e->SlotIndex())] = e->GetPlayerName();
  return out;
}
