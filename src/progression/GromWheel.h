#pragma once
// The multiplier wheel shown before a hunt match, with its Premium settings. The winning slice's
// multiplier is stored at once as the local preference "USDMultiply" until the match that uses it;
// while it waits the wheel does not open again. Closing the wheel starts the match (in "Transition")
// or goes to "Transition" (anywhere else) through the hooks the match fills.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "remote/WheelData.h"

namespace engine {
class RandomSource;
}

class GromWheel : public engine::Component, public engine::Singleton<GromWheel> {
 public:
  static inline bool IsOfferEnabled = false;
  static inline engine::Event<> OnWheelSpinned;
  // The wheel's result: slice index and multiplier.
  static inline engine::Event<int, int> OnWheelResult;
  // Filled by the match: create the match now / load "Transition".
  static inline std::function<void()> StartCreateGameHook;
  static inline std::function<void()> LoadTransitionSceneHook;

  static GromWheel* CreateDefault();

  // "USDMultiply" := 1.
  static void ResetUSDMultiplyData();
  bool CanDisplayWheel() const;
  void StartWheel();
  void Open();
  void SpinButtonPressed();
  void SpinWheel();
  void ClaimButtonPressed();
  void Close();

  // The winning slice by weights for a draw r in [0, 1]; 0 when no index matches.
  static int CalculateGainPieceIndex(const std::vector<float>& probabilities, float r);
  // The scripted result for the given count of scripted results already handed out, if any.
  static int ScriptedIndex(const SingleWheelData& data, int handedOut);
  // Degrees the wheel turns to land `index` of `slices` under the needle.
  static float SpinAngle(int slices, int index, int rotateCount);

  bool IsPanelActive() const { return _isPanelActive; }
  bool IsSpinning() const { return _isSpinning; }
  bool HasResult() const { return _hasResult; }
  int SelectedIndex() const { return _selectedIndex; }
  int ResultValue() const { return _resultValue; }
  const SingleWheelData& WheelSettingsInUse() const { return _wheelData; }
  const std::vector<int>& Pieces() const { return _pieces; }

 protected:
  void Awake() override { ClaimInstance(this, true); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Routine SpinRoutine(float seconds);
  engine::Routine CloseRoutine();

  SingleWheelData _wheelData;
  std::vector<int> _pieces;
  int _selectedIndex = 0;
  int _resultValue = 1;
  bool _isPanelActive = false;
  bool _isSpinning = false;
  bool _hasResult = false;
  double _elapsedTimeOnWheelSpin = 0;
  float _rotation = 0;
};
