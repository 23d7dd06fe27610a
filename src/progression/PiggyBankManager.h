#pragma once
// The piggy-bank panel: the saving, its multiplier and payout, the bank's size and remaining time,
// the item buttons of the remote "Items" (the Hammer is only a count, on the break button), the
// break and the piggy wheel (its child). The service holds the bank: the break, the items and the
// wheel are its keyed calls (WheelFlow), and the panel shows the record it reads back. A failed
// break keeps the saving and the Hammer and warns.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "records/PiggyBankData.h"
#include "remote/PiggyBankRemoteData.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine
class PiggyWheel;

// What the scene gives each item kind: its texts.
struct PiggyBankInventoryData {
  PiggyBankInventoryType InvType = PiggyBankInventoryType::Hammer;
  std::string Description;
  std::string WheelText;
};

class PiggyBankManager : public engine::Component, public engine::Singleton<PiggyBankManager> {
 public:
  static inline engine::Event<> OnPiggyBankOpened;
  static inline engine::Event<> OnPiggyBankClosed;

  static constexpr float BankLimitMaxWidth = 616;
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
  };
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

 protected:
  // A listening overlay: the wheel's result and the record's updates arrive while it is hidden.
  void Awake() override;
  void OnDestroy() override;

 private:
  void Redraw();
  void Apply(const View& view);
  void BreakAnswered(bool broken);

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
  PiggyWheel* _wheel = nullptr;
  bool _isActive = false;
};
