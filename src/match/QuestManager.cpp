/*
 * Matches player events against the session's quest lists and writes progress for the quests that
 * fit into the quest record. The lists live in one vector that is counted from, shown through the
 * QuestListsSource hooks and renewed from the refresh record, so all three work on the same
 * quests. Events arrive through CompleteQuest, either from callers or from the claim requests
 * subscribed in OnEnable. Until SetQuestsDatas has run, events are dropped, because the list
 * pointer is still null.
 */
#include "match/QuestManager.h"

#include "common/GameDataManager.h"
#include "common/QuestsConstants.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "progression/ProgressionRequests.h"
#include "progression/SPQuestControl.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/RefreshCloudSaveDataController.h"

namespace {
// Keeps empty pieces and spaces: "a,,b" gives three pieces, and an empty text gives one empty
// piece, never none. ConditionalsControl relies on that last case.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::string piece;
  for (char c : text) {
    if (c == ',') {
      parts.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  parts.push_back(piece);
  return parts;
}
}  // namespace

QuestManager* QuestManager::CreateDefault() {
  engine::GameObject* go = engine::GameObject::Create("QuestManager");
  auto* manager = go->AddComponent<QuestManager>();
  // Without the data manager the new instance has no lists and ignores quest events until
  // SetQuestsDatas is called.
  if (GameDataManager* data = GameDataManager::Instance()) manager->SetQuestsDatas(data->Content().QuestsDatas);
  return manager;
}

void QuestManager::SetQuestsDatas(std::vector<QuestsData> lists) {
  _ownLists = std::move(lists);
  QuestsDatas = &_ownLists;
  // Renewed at once because the records may have loaded before the lists were set, in which case
  // the load event has already passed.
  RenewFromRecords();
}

void QuestManager::Awake() {
  // The hooks below look up the live instance on each call instead of capturing this one, so they
  // give null or do nothing when there is none.
  ClaimInstance(this, true);
  // The quests panel shows this copy, the one that counts progress.
  QuestListsSource::Reader = [] {
    QuestManager* live = Instance();
    return live ? live->QuestsDatas : nullptr;
  };
  QuestListsSource::Renew = [](const QuestsData& stored) {
    QuestManager* live = Instance();
    if (!live || !live->QuestsDatas) return;
    // In place: the list that counts progress is the one shown and paid.
    for (QuestsData& list : *live->QuestsDatas)
      if (list.QuestSaveType == stored.QuestSaveType) list.QuestInfos = stored.QuestInfos;
  };
}

void QuestManager::OnDestroy() {
  // Only the live instance clears the hooks; another copy being destroyed must not cut the panel
  // off from the lists in use. The test comes before the release, while this object can still be
  // recognised as the instance.
  if (Instance() == this) {
    QuestListsSource::Reader = nullptr;
    QuestListsSource::Renew = nullptr;
  }
  ReleaseInstance(this);
}

void QuestManager::OnEnable() {
  _recordsLoaded = CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { RenewFromRecords(); });
  // Claims count as quest events the moment they are made; the service checks them against its own.
  auto claimed = [this](const char* event) {
    // Progress is entered first and saved after, so the save includes this claim.
    CompleteQuest(Enums::QuestType::PlayerEvents, event, 1, true);
    CloudSaveController* hub = CloudSaveController::Instance();
    if (hub && hub->QuestsDataController) hub->QuestsDataController->SavePlayerQuestData();
  };
  _claims += ProgressionRequests::OnSeasonPassClaimRequested.Subscribe(
      this, [claimed](int, int, int) { claimed(GromvarConstants::QuestsConstants::SeasonPassClaim); });
  _claims += ProgressionRequests::OnTrophyRoadClaimRequested.Subscribe(
      this, [claimed](int) { claimed(GromvarConstants::QuestsConstants::TrophyClaim); });
}

void QuestManager::RenewFromRecords() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->RefreshDataController || !QuestsDatas) return;
  for (QuestsData& list : *QuestsDatas) {
    Enums::Recurrence recurrence = list.QuestSaveType == Enums::QuestSaveType::SP_Daily    ? Enums::Recurrence::Daily
                                   : list.QuestSaveType == Enums::QuestSaveType::SP_Weekly ? Enums::Recurrence::Weekly
                                                                                           : Enums::Recurrence::General;
    // A list that is neither daily nor weekly maps to General and is left untouched by this
    // renewal.
    if (recurrence == Enums::Recurrence::General) continue;
    CS_RefreshData entry = hub->RefreshDataController->GetPlayerRefreshData(Enums::RefreshTypes::Quest, recurrence);
    if (!entry.RefreshSaveData || entry.RefreshSaveData->empty()) continue;
    auto parsed = engine::json::Parse(*entry.RefreshSaveData);
    QuestsData stored;
    if (!parsed || !engine::json::ReadValue(*parsed, stored)) {
      engine::Debug::LogError("The stored {0} quest list does not read; the list in use stays",
                              engine::EnumToString(recurrence));
      continue;
    }
    // Only the quests are replaced. The list keeps its own save type and its place in the vector,
    // so pointers to the vector stay valid.
    list.QuestInfos = std::move(stored.QuestInfos);
  }
}

// Counts equal pairs and compares the count with the number of quest conditions. Event "A,B"
// against quest "A" gives 1 of 1 and passes; against "A,C" it gives 1 of 2 and fails. The count
// means "all conditions met" only while neither side repeats a piece.
bool QuestManager::ConditionalsControl(const std::string& eventConditionals, const std::string& questConditionals) {
  const std::vector<std::string> eventParts = Split(eventConditionals);
  const std::vector<std::string> questParts = Split(questConditionals);
  // A quest without conditions accepts every event of its type.
  if (questParts.size() == 1 && questParts.front().empty()) return true;
  size_t equalPairs = 0;
  for (const std::string& e : eventParts)
    for (const std::string& q : questParts)
      if (e == q) ++equalPairs;
  return equalPairs == questParts.size();
}

void QuestManager::CompleteQuest(Enums::QuestType questType, const std::string& conditionals, int amount, bool isAdd) {
  if (!QuestsDatas) return;
  CloudSaveController* hub = CloudSaveController::Instance();
  QuestsCloudSaveDataController* record = hub ? hub->QuestsDataController : nullptr;
  if (!record) return;
  for (const QuestsData& list : *QuestsDatas)
    for (const QuestInfo& quest : list.QuestInfos)
      if (quest.QuestType == questType && ConditionalsControl(conditionals, quest.Conditionals))
        record->SetPlayerQuestsData(questType, list.QuestSaveType, quest.Conditionals, amount, false, isAdd);
}

// Does not touch the quest lists, so kills are forwarded even while none are set. The record takes
// the count first and the enemy second.
void QuestManager::CompleteBestiaryQuest(Enums::EnemyName enemy, int count) {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (BestiaryCloudSaveDataController* bestiary = hub ? hub->BestiaryDataController : nullptr)
    bestiary->SetPlayerBestiaryHuntValue(count, enemy);
}
