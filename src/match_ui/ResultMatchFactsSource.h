#pragma once
// Fills the result panels' match readers (`ResultMatchFacts`) from the match scene's mode managers
// and spawners: the co-op wave, the survive earnings, the mini-boss spawner and its boss, the
// survivor spawn area's wave and the first spawn area's wave; it relays the co-op manager's next
// wave. Every match scene gets one; its end empties the readers again.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"

class ResultMatchFactsSource : public engine::Component, public engine::Singleton<ResultMatchFactsSource> {
 public:
  // Adds the source to every match scene (after the interface objects the scene already gets).
  static void AddToMatchScenes();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Subscription _nextWave;
};
