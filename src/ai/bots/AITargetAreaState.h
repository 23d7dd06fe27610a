#pragma once
// Roam between the map's enemy spawn areas; the first visit of the match goes to the bot's own
// area and ignores enemies until it is near.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"

class AITargetAreaState : public AIBaseState {
 public:
  explicit AITargetAreaState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::TargetArea, machine) {}
  static constexpr float EnemySearchRange = 15;
  static constexpr float FirstAreaReachDistance = 10;
  static constexpr float AreaReachDistance = 5;

  std::vector<net::LagCompensatedHit> hits;
  float _enemySearchRange = EnemySearchRange;
  bool _isFirstAreaSearch = true;

  void Enter() override;
  void UpdateLogic() override;
  // The spawn area a bot at this participant position goes to first: that index, wrapped round the
  // areas when the map has fewer; random when the bot is not a participant. -1 without areas.
  static int FirstAreaIndex(int participantIndex, int areaCount);

 private:
  void GoToArea(int index);
};
