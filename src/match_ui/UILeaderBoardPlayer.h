/*
 * Keeps a row's last score, death flag, network index and slot beside the engine references that
 * display them. Ranking code can therefore compare and place rows by number, without parsing the
 * score text.
 */
#pragma once
// One entry of the live ranking: name, hero icon and the value that decides the race.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

class UILeaderBoardPlayer : public engine::Component {
 public:
  // Applied by Initialize to the local player's name only; other names keep the colour they
  // already have.
  static constexpr engine::Color LocalNameColor{1.0f, 0.8f, 0.2f, 1.0f};

  void Wire(engine::Transform* animatedTransform, engine::Image* deadImage, engine::Text* playerName,
            engine::Text* playerXpText, engine::Image* playerIcon);
  void Initialize(const std::string& playerName, int characterId, bool isLocalPlayer, int networkObjectIndex);
  void UpdateData(int xp, bool isDead);

  int GetPlayerXp() const { return _playerXp; }
  // Stays true once set, because UpdateData never clears it.
  bool IsDead() const { return _isDead; }
  std::string GetPlayerName() const { return _playerName ? _playerName->GetText() : ""; }
  engine::Text* PlayerNameText() const { return _playerName.Get(); }
  std::string XpText() const { return _playerXpText ? _playerXpText->GetText() : ""; }
  // Reads the image's own active state, not _isDead; UpdateData relies on it to start the fill
  // once.
  bool IsDeadImageShown() const { return _deadImage && _deadImage->GetGameObject().ActiveSelf(); }
  int GetNetworkObjectIndex() const { return _networkObjectIndex; }
  void SetNetworkObjectIndex(int index) { _networkObjectIndex = index; }
  // The slot it was last sent to (-1 before the first re-rank).
  int SlotIndex() const { return _slotIndex; }
  void SetSlotIndex(int slot) { _slotIndex = slot; }

 private:
  // Null until Wire runs, hence the null checks in the getters.
  engine::Ref<engine::Transform> _animatedTransform;
  engine::Ref<engine::Image> _deadImage;
  engine::Ref<engine::Text> _playerName;
  engine::Ref<engine::Text> _playerXpText;
  engine::Ref<engine::Image> _playerIcon;
  int _playerXp = 0;
  bool _isDead = false;
  int _networkObjectIndex = 0;
  int _slotIndex = -1;
};
