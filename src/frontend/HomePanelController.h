#pragma once
// The home page's badges, bar and shortcuts: the piggy bank's fill bar and its full badge, its button
// opening the piggy bank, the cash rally's button and its badge (shown, animating, while a task can
// be claimed), the bounty-hunt button (straight into a bounty-hunt match), the offer shortcuts (the
// welcome offer hidden once the records load; the no-ads and mega-wheel shortcuts hidden: the game
// plays without ads, the wheel is not sold here; a press raises the shop's offer request), the
// Grom wheel's progress following the match mode, and the match multiplier the wheels set, back to
// 1 whenever the page starts. Its whole state is one View.
#include "platform/engine/Animator.h"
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
    bool CashRallyBadgeShown = false;
    bool CashRallyBadgeAnimating = false;
    bool WelcomeOfferShown = true;
    bool NoAdsShown = false;
    bool MegaWheelShown = false;
    bool operator==(const View&) const = default;
  };
  struct Parts {
    engine::GameObject* PiggyBadge = nullptr;
    engine::RectTransform* PiggyFill = nullptr;
    float PiggyFillMaxWidth = 200;
    GromButton* PiggyButton = nullptr;  // opens the piggy bank
    GromButton* CashRallyButton = nullptr;
    engine::GameObject* CashRallyBadge = nullptr;
    engine::Animator* CashRallyAnim = nullptr;
    GromButton* BountyButton = nullptr;
    GromButton* WelcomeOfferButton = nullptr;
    GromButton* NoAdsButton = nullptr;
    GromButton* MegaWheelButton = nullptr;
  };

  // The bar's width for a saving and a bank size: full for a size of 0 or less (never NaN), else the
  // share kept between 0 and the full width.
  static float BankLimitWidth(float totalSaving, float bankSize, float maxWidth);
  static bool IsBankFull(float totalSaving, float bankSize) { return bankSize - totalSaving <= 0; }

  void Wire(const Parts& parts);
  void CheckPiggyBankSize();
  // The piggy bank's panel, when the bank is on this scene.
  void DisplayPiggyPanel();
  // The cash rally's panel, when the rally is on this scene.
  void DisplayCashRallyPanel();
  void OpenNoAdsOffer();
  void OpenMegaWheelOffer();
  // A bounty-hunt match at once: the mode set without its change event, the wait panel, the
  // hand-over scene; no offer, wheel or connectivity check on the way.
  void BountyHunterModeSelected();
  void UpdateCashRallyNotif();
  void CheckIfAlreadySigninUser();
  void NoAdsButtonUpdate();
  void MegaCashWheelButtonUpdate();
  const View& GetView() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  static void Show(GromButton* button, bool shown);

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
  engine::Subscriptions _controls;
};
