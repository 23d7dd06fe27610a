#pragma once
// Reports player events to the quests: every quest of the session's lists whose type matches and
// whose own conditions all occur in the event gets the amount in the player's quest record. Also
// forwards bestiary kill counts. Kept across scene loads. The lists are one session copy (of the
// design data at first): the daily and weekly lists are renewed in place from the refresh record's
// stored lists whenever the records load, so the quests that count are the ones shown and paid.
#include <string>
#include <vector>

#include "common/QuestsData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"

class QuestManager : public engine::Component, public engine::Singleton<QuestManager> {
 public:
  // A persistent instance over the content's quest lists.
  static QuestManager* CreateDefault();

  // Null: no quest lists set.
  std::vector<QuestsData>* QuestsDatas = nullptr;
  void SetQuestsDatas(std::vector<QuestsData> lists);
  // The daily and weekly lists as the refresh record stores them for their period (kept as they are
  // when none is stored or the stored one does not read).
  void RenewFromRecords();

  void CompleteQuest(Enums::QuestType questType, const std::string& conditionals, int amount, bool isAdd);
  static bool ConditionalsControl(const std::string& eventConditionals, const std::string& questConditionals);
  void CompleteBestiaryQuest(Enums::EnemyName enemy, int count);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override {
    _recordsLoaded.Reset();
    _claims.Clear();
  }
  void OnDestroy() override;

 private:
  std::vector<QuestsData> _ownLists;
  engine::Subscription _recordsLoaded;
  engine::Subscriptions _claims;
};
