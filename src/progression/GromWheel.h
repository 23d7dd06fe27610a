#pragma once
// The multiplier wheel shown before a hunt match, with its Premium settings. The service picks the
// winning slice and keeps its multiplier for the next hunt match; "USDMultiply" is only the display
// copy that keeps the wheel closed while a won multiplier waits. Closing the wheel asks for the
// match (in "Transition") or for "Transition" (anywhere else) through WheelRequests.
//
// A panel: State() is what it shows. Its timed steps: opening (0.275 s), the spin (RotateSecond),
// the result (0.25 + 0.35 + 0.4 s, then the claim button; the back effect and the confetti start
// before the turn ends), the close (0.35 + 0.075 s). Settings that
// cannot be spun (no slices, weights or scripted indexes that do not match them) and a failed spin
// show the close button and a warning; nothing is stored.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "remote/WheelData.h"
#include "remote/WheelMechanics.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class GromWheel : public engine::Component, public engine::Singleton<GromWheel> {
 public:
  static inline bool IsOfferEnabled = false;
  static inline engine::Event<> OnWheelSpinned;
  // The wheel's result: slice index and multiplier, as the service picked them.
  static inline engine::Event<int, int> OnWheelResult;

  enum class Stage { Closed, Opening, Waiting, Asking, Spinning, Result, Closing };
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Transform> Slices;
    engine::Ref<engine::GameObject> TutorialBackdrop;
    engine::Ref<engine::GameObject> BackEffect;
    engine::Ref<engine::GameObject> Confetti;
    engine::Ref<engine::Text> RemainingTime;
    engine::Ref<engine::Text> Result;
    engine::Ref<engine::Text> Warning;
    engine::Ref<engine::Button> Spin;
    engine::Ref<engine::Button> Claim;
    engine::Ref<engine::Button> Close;
  };
  struct View {
    bool Shown = false;
    Stage At = Stage::Closed;
    std::vector<std::string> SliceLabels;  // "x" + value, in slice order; none on bad settings
    std::vector<WheelSlicePose> SlicePoses;
    float WheelRotation = 0;
    std::string RemainingTime;  // "REMAINING_TIME_SPINS" with SPINTIME
    bool TutorialBackdrop = false;
    bool SpinShown = false;
    bool ClaimShown = false;
    bool CloseShown = false;
    bool BackEffect = false;  // shown 1 s before the turn ends, hidden with the wheel panel
    bool Confetti = false;    // shown ConfettiMinusDelay s before the turn ends
    std::string Result;       // "x" + value
    std::string Warning;      // what could not be done
    bool operator==(const View&) const = default;
  };

  // The scene values: the Premium layout overrides and whether slices turn with the wheel.
  static constexpr WheelLayoutOverrides PremiumOverrides{180, 90, 0};
  static constexpr bool PieceRotate = false;
  static constexpr float ConfettiMinusDelay = 0.5f;
  static constexpr float BackEffectMinusDelay = 1.0f;
  // The premium play renews every UTC day: its remaining time runs to the next midnight.
  static engine::TimeSpan RemainingPremiumTime(engine::DateTime now);
  // "{0} h {1} m" of the hours and minutes components (24 h reads 0 h 0 m).
  static std::string SpinTimeText(engine::TimeSpan remaining);
  // The slices' labels ("x" + value) and poses for the settings; both empty when the settings
  // cannot be laid out (no slices).
  static std::vector<std::string> SliceLabels(const SingleWheelData& data);

  static GromWheel* CreateDefault();
  static GromWheel* Create(engine::Transform* parent);
  static Parts BuildParts(engine::GameObject& root);
  const View& State() const { return _view; }

  // "USDMultiply" := 1.
  static void ResetUSDMultiplyData();
  bool CanDisplayWheel() const;
  void StartWheel();
  void Open();
  void SpinButtonPressed();
  void SpinWheel();
  void ClaimButtonPressed();
  void Close();
  // The service's answer to the spin request: the slice and its multiplier, or the failure.
  void SpinAnswered(int index, int value);
  void SpinFailed(const std::string& why);

  // The shared mechanics, by their wheel names.
  static int CalculateGainPieceIndex(const std::vector<float>& probabilities, float r) {
    return WheelMechanics::CalculateGainPieceIndex(probabilities, r);
  }
  static int ScriptedIndex(const SingleWheelData& data, int handedOut) {
    return WheelMechanics::ScriptedIndex(data.ManuelGainRewardIndexes, handedOut);
  }
  static float SpinAngle(int slices, int index, int rotateCount) {
    return WheelMechanics::SpinAngle(slices, index, rotateCount);
  }

  // Open and waiting for its spin, with settings it can spin.
  bool CanSpin() const;
  bool IsPanelActive() const { return _isPanelActive; }
  bool IsSpinning() const { return _isSpinning; }
  bool HasResult() const { return _view.At == Stage::Result && _view.ClaimShown; }
  // The spin could not be made (bad settings, a failed call): only the close button is left.
  bool CanOnlyClose() const { return _isPanelActive && _view.CloseShown && !_isSpinning && !HasResult(); }
  int SelectedIndex() const { return _selectedIndex; }
  int ResultValue() const { return _resultValue; }
  const SingleWheelData& WheelSettingsInUse() const { return _wheelData; }
  const std::vector<int>& Pieces() const { return _wheelData.WheelRewards; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine OpenRoutine();
  engine::Routine SpinRoutine();
  engine::Routine CloseRoutine();
  void Apply(const View& view);
  View Dressed() const;

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
  SingleWheelData _wheelData;
  int _selectedIndex = 0;
  int _resultValue = 1;
  bool _isPanelActive = false;
  bool _isSpinning = false;
  bool _firstSpinEver = false;
  double _elapsedTimeOnWheelSpin = 0;
};
