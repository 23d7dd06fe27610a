#pragma once
// The home page's badges and bar: the piggy bank's fill bar and its full badge, its button opening
// the piggy bank, the Grom wheel's progress following the match mode, and the match multiplier the
// wheels set, back to 1 whenever the page starts. Its whole state is one View.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

class GromButton;

class HomePanelController : public engine::Component {
 public:
  struct View {
    bool PiggyBadgeShown = false;
    float PiggyFillWidth = 0;
    bool operator==(const View&) const = default;
  };
  struct Parts {
    engine::GameObject* PiggyBadge = nullptr;
    engine::RectTransform* PiggyFill = nullptr;
    float PiggyFillMaxWidth = 200;
    GromButton* PiggyButton = nullptr;  // opens the piggy bank
  };

  // The bar's width for a saving and a bank size: full for a size of 0 or less (never NaN), else the
  // share kept between 0 and the full width.
  static float BankLimitWidth(float totalSaving, float bankSize, float maxWidth);
  static bool IsBankFull(float totalSaving, float bankSize) { return bankSize - totalSaving <= 0; }

  void Wire(const Parts& parts);
  void CheckPiggyBankSize();
  // The piggy bank's panel, when the bank is on this scene.
  void DisplayPiggyPanel();
  const View& GetView() const { return _view; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
  engine::Subscriptions _controls;
};
