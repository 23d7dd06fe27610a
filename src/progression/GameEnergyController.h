#pragma once
// Energy beside the play button: the bank counter TokenBoost, refilled by 30 for every full hour since
// the last refill up to 200, with the amount and the countdown to the next refill. The refill is
// computed from the stored refill time, so a check after a long absence refills every elapsed hour;
// the hours counted advance that time. The service refills by the same rule on its own clock and
// its answer is the energy (a client never credits energy itself).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class GameEnergyController : public engine::Component {
 public:
  static constexpr int PlayerMaxEnergy = 200;
  static constexpr int PlayerRecoveryEnergy = 30;

  // The component with its two texts under `parent` (the play button).
  static GameEnergyController* CreateDefault(engine::Transform* parent = nullptr);
  void Wire(engine::Text* currentEnergyText, engine::Text* remainingTimeText);

  void Initialize() { CheckEnergyState(); }
  void CheckEnergyState();
  // Refills by the elapsed time; true when energy was already at or above the maximum.
  bool SetCurrentEnergy();
  // Whole seconds from the stored refill time to now.
  int GetElapsedTime();
  int GetRemainingTimeForNextEnergy() { return RefreshSeconds() - GetElapsedTime(); }
  void EnableEnergyCheck();
  void DisableEnergyCheck();

  int Energy() const;
  bool IsCountdownShown() const;
  bool IsCountdownRunning() const { return _countdownRunning; }
  const std::string& LastEnergyRecoveredTime() const { return _lastEnergyRecoveredTimeInString; }
  engine::Text* CurrentEnergyText() const { return _currentEneryText; }
  engine::Text* RemainingTimeText() const { return _remainingTimeForNextEnergyText; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  static int RefreshSeconds();
  void AddEnergy(int delta);
  // Takes the service's energy (its "refillEnergy") as the local one.
  engine::Task<void> SyncWithService();
  void StoreRefillTimeNow();
  void SetEnergyText();
  void StartCountdown();
  engine::Routine UpdateRemainingTimeForNextEnergy();

  engine::Text* _currentEneryText = nullptr;
  engine::Text* _remainingTimeForNextEnergyText = nullptr;
  std::string _lastEnergyRecoveredTimeInString;
  engine::Subscription _recordsLoaded;
  engine::RoutineHandle _countdown;
  bool _countdownRunning = false;
  bool _countdownBound = false;
  engine::Task<void> _sync;
};
