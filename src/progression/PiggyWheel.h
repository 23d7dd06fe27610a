#pragma once
// The piggy wheel, a child of the piggy-bank panel: its slices are piggy-bank items. One spin per
// opening, paid with one PiggyWheel of the bank: the service spends it, picks the slice and applies
// the won item to the bank it holds; the claim raises OnSpinResulted so the panel shows the effect.
// It shares the Grom wheel's mechanics (WheelMechanics).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "remote/PiggyWheelData.h"
#include "remote/WheelMechanics.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class PiggyWheel : public engine::Component, public engine::Singleton<PiggyWheel> {
 public:
  static inline engine::Event<PiggyBankInventoryType> OnSpinResulted;
  static inline engine::Event<> OnPiggyWheelSpined;
  static inline engine::Event<> OnPiggyWheelDisplayed;

  enum class Stage { Closed, Opening, Waiting, Asking, Spinning, Result, Closing };
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Transform> Slices;
    engine::Ref<engine::Text> SpinCount;
    engine::Ref<engine::Text> Result;
    engine::Ref<engine::Text> Warning;
    engine::Ref<engine::Button> Spin;
    engine::Ref<engine::Button> Claim;
    engine::Ref<engine::Button> Close;
    engine::Ref<engine::GameObject> InventoryInfo;  // holds one UIPiggyInvInfo per item kind
  };
  struct View {
    bool Shown = false;
    Stage At = Stage::Closed;
    std::vector<std::string> SliceLabels;  // each kind's wheel text; empty for a kind without one
    std::vector<WheelSlicePose> SlicePoses;
    float WheelRotation = 0;
    std::string SpinCount;
    bool SpinEnabled = false;
    bool SpinShown = false;
    bool ClaimShown = false;
    bool CloseShown = false;
    std::string Result;  // the won kind's description
    std::string Warning;
    bool InventoryInfoShown = false;
    bool operator==(const View&) const = default;
  };

  static constexpr WheelLayoutOverrides NormalOverrides{170, 90, 0};
  static constexpr bool PieceRotate = false;

  static PiggyWheel* Create(engine::Transform* parent);
  static Parts BuildParts(engine::GameObject& root);
  const View& State() const { return _view; }

  void StartWheel();
  void Open();
  void SpinButtonPressed();
  void ClaimButtonPressed();
  void ExitButtonPressed() { Close(); }
  void Close();
  // Spin count and button from the bank's PiggyWheel.
  void UpdateUI();
  void DisplayInventoryInfo();
  void CloseInventoryInfo();
  void SpinAnswered(int index, PiggyBankInventoryType kind);
  void SpinFailed(const std::string& why);

  bool IsPanelActive() const { return _isPanelActive; }
  bool IsSpinning() const { return _isSpinning; }
  PiggyBankInventoryType Reward() const { return _reward; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Routine OpenRoutine();
  engine::Routine SpinRoutine();
  engine::Routine CloseRoutine();
  void Apply(const View& view);
  static int SpinsLeft();

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
  PiggyWheelData _wheelData;
  PiggyBankInventoryType _reward = PiggyBankInventoryType::Hammer;
  int _selectedIndex = 0;
  bool _isPanelActive = false;
  bool _isSpinning = false;
  bool _spunThisOpening = false;
};
