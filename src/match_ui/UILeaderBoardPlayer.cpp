/*
 * Fills one row of the live ranking: Wire hands over the parts, Initialize writes the player's
 * identity, and UpdateData then takes each new score and death state. Wire has to come first,
 * since the other two silently skip parts that are null.
 */
#include "match_ui/UILeaderBoardPlayer.h"

#include "common/CharacterData.h"
#include "common/GameDataManager.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"

void UILeaderBoardPlayer::Wire(engine::Transform* animatedTransform, engine::Image* deadImage, engine::Text* playerName,
                               engine::Text* playerXpText, engine::Image* playerIcon) {
  _animatedTransform = animatedTransform;
  _deadImage = deadImage;
  _playerName = playerName;
  _playerXpText = playerXpText;
  _playerIcon = playerIcon;
}

void UILeaderBoardPlayer::Initialize(const std::string& playerName, int characterId, bool isLocalPlayer,
                                     int networkObjectIndex) {
  if (_playerName) {
    _playerName->SetText(playerName);
    if (isLocalPlayer) _playerName->SetColor(LocalNameColor);
  }
  // Without game data or a matching character the icon keeps its current sprite.
  if (_playerIcon)
    if (GameDataManager* data = GameDataManager::Instance())
      if (const CharacterData* character = data->GetCharacterDataWithID(characterId))
        _playerIcon->SetSprite(character->CharacterIcon);
  if (_playerXpText) _playerXpText->SetText("0");
  _networkObjectIndex = networkObjectIndex;
}

void UILeaderBoardPlayer::UpdateData(int xp, bool isDead) {
  _playerXp = xp;
  if (_playerXpText) _playerXpText->SetText(std::to_string(xp));
  if (_animatedTransform)
    engine::tween::Scale(*_animatedTransform, 1.0f, 0.15f).SetEase(engine::Ease::OutBack).SetLink(this);
  // Death is one-way: a later call with isDead false hides nothing. Testing the image keeps the
  // fill from restarting on each update.
  if (isDead && !IsDeadImageShown()) {
    _isDead = true;
    if (engine::Image* dead = _deadImage.Get()) {
      dead->GetGameObject().SetActive(true);
      engine::tween::FillAmount(*dead, 1.0f, 0.1f);
    }
  }
}
