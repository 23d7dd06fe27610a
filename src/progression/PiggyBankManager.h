#pragma once
// The piggy-bank panel: the saving, its multiplier and payout, the bank's size and remaining time,
// the item buttons of the remote "Items" (the Hammer is only a count, on the break button), the
// break and the piggy wheel (its child). The service holds the bank: the break, the items and the
// wheel are its keyed calls (WheelFlow), and the panel shows the record it reads back. A failed
// break keeps the saving and the Hammer and warns.
//
// Its timed steps, on game time: the break animation (the icon gives way to "PiggyBankAnimation_01"
// and comes back after it, the dollars fly 1.5 s after the press); a piggy wheel result counts the
// changed value up from what the panel showed when the wheel opened (0.5 s, then one step each 0.5 s,
// each step a pulse of its text), and the redraw then shows what the service holds. While a count-up
// runs, the record's updates wait for its end.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "records/PiggyBankData.h"
#include "remote/PiggyBankRemoteData.h"

namespace engine {
class Button;
class GameObject;
class SkeletonAnimation;
class Text;
class Transform;
}  // namespace engine
class PiggyWheel;

// What the scene gives each item kind: its texts.
struct PiggyBankInventoryData {
  PiggyBankInventoryType InvType = PiggyBankInventoryType::Hammer;
  std::string ItemImage;
  std::string Description;
  std::string WheelText;
};

class PiggyBankManager : public engine::Component, public engine::Singleton<PiggyBankManager> {
 public:
  static inline engine::Event<> OnPiggyBankOpened;
  static inline engine::Event<> OnPiggyBankClosed;

  static constexpr float BankLimitMaxWidth = 616;
  static constexpr float RelatedInvScaleAmount = 1.1f;
  static constexpr float SingleAnimTime = 0.5f;
  static constexpr float EffectDelay = 0.5f;
  // A count-up stops after this many steps; the redraw then shows the value.
  static constexpr int MaxCountSteps = 100;
  static constexpr const char* BreakAnimationName = "PiggyBankAnimation_01";
  static constexpr float BreakAnimationSeconds = 1.0f;
  static constexpr float DollarEffectDelay = 1.5f;
  static constexpr const char* NotEnoughSaving = "Not Enough saving To Convert...";
  static constexpr const char* NotEnoughHammer = "Not Enough hammer To Convert...";

  struct ItemButton {
    PiggyBankInventoryType Kind = PiggyBankInventoryType::Beefy;
    int Count = 0;
    bool operator==(const ItemButton&) const = default;
  };
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Text> Saving, Multiplier, Payout, HammerCount, Limit, RemainingTime, Warning;
    engine::Ref<engine::Transform> Items;
    engine::Ref<engine::Button> Break;
    engine::Ref<engine::Button> Wheel;
    engine::Ref<engine::Button> Close;
    engine::Ref<engine::GameObject> PiggyIcon;
    engine::Ref<engine::SkeletonAnimation> BreakAnimation;
    engine::Ref<engine::GameObject> DollarEffect;
  };
  // The text a count-up or pulse is on.
  enum class Pulse { None, HammerCount, Limit, Multiplier, RemainingTime };
  struct View {
    bool Shown = false;
    std::string Saving;      // TotalSaving as a plain number
    std::string Multiplier;  // "X " + RewardMultiplier
    std::string Payout;      // RewardMultiplier x TotalSaving, "F4"
    std::string HammerCount;
    std::string Limit;  // BankSize + " $"
    float BarWidth = 0;
    std::string RemainingTime;
    std::vector<ItemButton> Items;
    bool BreakEnabled = false;
    bool Breaking = false;
    bool PiggyIconShown = true;
    bool BreakAnimationShown = false;
    bool DollarEffect = false;
    Pulse Pulsing = Pulse::None;
    std::string Warning;  // empty: hidden
    bool operator==(const View&) const = default;
  };

  // The scene's display data of each kind; none for a kind it lacks.
  static const PiggyBankInventoryData* GetInvData(PiggyBankInventoryType kind);
  static const std::vector<PiggyBankInventoryData>& InventoryData();
  // The panel's texts for a bank (Shown, BreakEnabled and the warning left to the caller).
  static View Compose(const PiggyBankData& bank, const PiggyBankRemoteData& remote, engine::DateTime now);
  // The bar's width: saving / size of the full width, within it; a size of 0 or less reads full.
  static float BarWidth(float saving, float size);
  static std::string F4(double value);

  static PiggyBankManager* Create(engine::Transform* parent);
  static Parts BuildParts(engine::GameObject& root);
  const View& State() const { return _view; }
  PiggyWheel* Wheel() const { return _wheel; }

  void DisplayPanel();
  void CloseStore();
  void ConvertButtonPressed();
  void PiggyWheelButtonPressed();
  void UseItemPressed(PiggyBankInventoryType kind);
  // The piggy wheel's result: the item the service applied, counted up from what was shown.
  void SpinResulted(PiggyBankInventoryType kind);
  bool IsEffectRunning() const { return _effectRunning; }

 protected:
  // A listening overlay: the wheel's result and the record's updates arrive while it is hidden.
  void Awake() override;
  void OnDestroy() override;

 private:
  void Redraw();
  void Apply(const View& view);
  void BreakAnswered(bool broken);
  void PiggyBankAnimationStart();
  void StopBreakAnimation();
  engine::Routine BreakIconBack();
  engine::Routine DollarsFly();
  engine::Routine ItemEffect(PiggyBankInventoryType kind, PiggyBankData before);
  void PulseText(Pulse which, int loops);
  bool RedrawWaits() const;

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
  PiggyWheel* _wheel = nullptr;
  PiggyBankData _shown;        // the record the texts were last drawn from
  PiggyBankData _beforeWheel;  // what was shown when the piggy wheel opened
  engine::RoutineHandle _iconBack, _dollars;
  bool _isActive = false;
  bool _effectRunning = false;
  bool _redrawWaiting = false;
};
