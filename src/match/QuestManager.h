#pragma once
// Reports player events to the quests: every quest of the design data whose type matches and whose
// own conditions all occur in the event gets the amount in the player's quest record. Also forwards
// bestiary kill counts. Kept across scene loads.
#include <string>
#include <vector>

#include "common/QuestsData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"

class QuestManager : public engine::Component, public engine::Singleton<QuestManager> {
 public:
  // A persistent instance over the content's quest lists.
  static QuestManager* CreateDefault();

  // Null: no quest lists set.
  std::vector<QuestsData>* QuestsDatas = nullptr;
  void SetQuestsDatas(std::vector<QuestsData> lists);

  void CompleteQuest(Enums::QuestType questType, const std::string& conditionals, int amount, bool isAdd);
  static bool ConditionalsControl(const std::string& eventConditionals, const std::string& questConditionals);
  void CompleteBestiaryQuest(Enums::EnemyName enemy, int count);

 protected:
  void Awake() override { ClaimInstance(this, true); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  std::vector<QuestsData> _ownLists;
};
