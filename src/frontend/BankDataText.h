#pragma once
// One currency counter of the main menu: the bank's value of its reward type, four decimals for
// dollars and none otherwise. A press goes to where the currency is earned (the shop for gold and
// gems, the wallet for dollars) once the menu tutorial is past its season-pass step.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Text.h"

class GromButton;

class BankDataText : public engine::Component {
 public:
  // Where a press goes; None does nothing.
  enum class Target { None, ShopGold, ShopGems, Wallet };
  // Progress the menu tutorial must be past before a press routes anywhere.
  static constexpr int RouteAfterTutorialState = 4;

  static std::string Format(Enums::RewardType type, double value);
  static Target PressTarget(Enums::RewardType type, int tutorialState);

  void Wire(Enums::RewardType type, engine::Text* valueText, engine::Transform* animated, GromButton* button);
  Enums::RewardType GetBankDataType() const { return _rewardType; }
  void UpdateText();
  void USDDataUpdated() { UpdateText(); }
  // The counter pressed: the bottom bar goes to the shop or the wallet.
  void GoDifferentPanel();
  std::string ShownText() const { return _valueText ? _valueText->GetText() : std::string(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  Enums::RewardType _rewardType = Enums::RewardType::Gold;
  engine::Text* _valueText = nullptr;
  engine::Transform* _animatedTransform = nullptr;
  GromButton* _button = nullptr;
  engine::Subscriptions _subscriptions;
  engine::Subscription _pressed;
};
