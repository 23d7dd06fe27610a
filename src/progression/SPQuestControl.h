#pragma once
// The season quests beside the pass: the daily, weekly, hunt and co-op lists with each quest's
// progress from the quest record, its reward and its claim. The lists are the session's one copy
// (the quest manager's, read through QuestListsSource, renewed in place from the stored lists); a
// claim asks the flow (ProgressionRequests::OnQuestClaimRequested) and the service pays its own copy.
#include <functional>
#include <string>
#include <vector>

#include "common/QuestsData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "records/PlayerQuestsData.h"

// Where the panel reads the session's quest lists; the quest manager fills it while it lives.
struct QuestListsSource {
  static inline std::function<const std::vector<QuestsData>*()> Reader;
  // Puts a daily or weekly list's quests, as stored for its new period, into the session's copy.
  static inline std::function<void(const QuestsData&)> Renew;
};

class SPQuestControl : public engine::Component, public engine::Singleton<SPQuestControl> {
 public:
  static constexpr float FillMax = 800;

  struct Row {
    std::string Description;  // the quest's text key
    std::string Progress;     // min(amount, required) "/" required
    float Fill = 0;           // 0 to FillMax
    bool Claimable = false;
    bool Claimed = false;  // the tick
    std::string Reward;    // "+" and the reward's minimum
    bool operator==(const Row&) const = default;
  };
  struct Section {
    Enums::QuestSaveType SaveType = Enums::QuestSaveType::SP_Daily;
    std::string Period;  // the stored period of a daily or weekly list
    bool Timed = false;  // a daily or weekly list whose period arrived
    int SecondsLeft = 0;
    std::string TimeText;  // the countdown ("5H", "2D 3H ", "30m")
    std::vector<Row> Rows;
    int Claimable = 0;  // its badge
    bool operator==(const Section&) const = default;
  };
  struct View {
    bool Shown = false;
    std::vector<Section> Sections;  // daily, weekly, hunt, co-op
    int TotalClaimable = 0;
    bool ClaimRunning = false;
    bool operator==(const View&) const = default;
  };

  static SPQuestControl* Create(engine::Transform& parent);
  static Row RowFor(const QuestInfo& quest, Enums::QuestSaveType saveType, const std::vector<SingleQuestData>& record);
  // `lists` in any order; the sections come out daily, weekly, hunt, co-op.
  static View Compose(const std::vector<QuestsData>& lists, const std::vector<std::string>& periods,
                      const std::vector<SingleQuestData>& record);
  // A timed list's countdown: the daily one in whole hours ("5H"), under an hour in minutes ("30m");
  // the weekly one in days and hours ("2D 3H "), minutes only when both are 0 ("30m ").
  static std::string TimeText(Enums::QuestSaveType list, int secondsLeft);

  void Open();
  void Close();
  // Quest `index` of section `section` (0 daily, 1 weekly, 2 hunt, 3 co-op).
  void ClaimReward(int section, int index);
  void UpdatePanel();

  const View& State() const { return _view; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void Apply(const View& view);
  // Per timed list (0 daily, 1 weekly): the game time its period ends, whether it was asked for.
  double _ends[2] = {0, 0};
  bool _asked[2] = {false, false};
  bool _timed[2] = {false, false};
  std::vector<QuestsData> Lists() const;

  engine::Ref<engine::GameObject> _panel;
  View _view;
  engine::Subscriptions _subscriptions;
};
