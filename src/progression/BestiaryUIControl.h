#pragma once
// The bestiary panel: the general list's species under their zone headers (forest, desert, cave,
// cemetery, special), each with its next milestone, the kills still missing and its reward, a claim
// once the kills reach it. The daily and weekly tabs unlock by trophies; an open tab shows its
// period's list as the service stores it (asked of the flow when the tab first opens and again when
// its countdown, on game time, ends), its rows under the same rules over the player's daily or
// weekly kills. A claim asks the flow (ProgressionRequests::OnBestiaryClaimRequested) with its list
// and period; the service pays within the kills it saw.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"
#include "records/PlayerBestiaryData.h"
#include "remote/BestiaryRewardData.h"

class BestiaryUIControl : public engine::Component, public engine::Singleton<BestiaryUIControl> {
 public:
  // The entrance moves at most this many children.
  static constexpr int EntranceChildren = 8;
  static constexpr float MaskStartY = 1800;
  static constexpr float MaskSeconds = 0.7f;

  struct Row {
    int Index = 0;  // in the task list
    Enums::EnemyName Species = Enums::EnemyName::Puffo;
    Enums::EnemyZone Zone = Enums::EnemyZone::Forest;
    int Milestones = 0;
    int Claimed = 0;  // milestones claimed: the stars lit
    int Kills = 0;
    int Target = 0;          // the next milestone's kills (0 when all are claimed)
    bool NewHunter = false;  // nothing claimed and no kill: "HUN3"
    bool Ready = false;      // the claim button
    bool Done = false;       // every milestone claimed
    std::string Progress;    // kills "/" target
    std::string Reward;      // "+" and the reward's amount
    bool operator==(const Row&) const = default;
  };
  // A daily or weekly tab's list.
  struct TimedTab {
    bool Loaded = false;  // the period's list arrived
    std::string Period;
    int SecondsLeft = 0;
    std::vector<Enums::EnemyZone> Headers;
    std::vector<Row> Rows;
    int Claimable = 0;
    bool operator==(const TimedTab&) const = default;
  };
  struct View {
    bool Shown = false;
    Enums::Recurrence Tab = Enums::Recurrence::General;
    std::vector<Enums::EnemyZone> Headers;  // shown, in list order
    std::vector<Row> Rows;                  // ordered by zone
    bool DailyUnlocked = false, WeeklyUnlocked = false;
    std::string DailyLockText, WeeklyLockText;
    int ClaimNotifCount = 0;
    int EntranceCount = 0;  // children the entrance moves: min(8, children)
    bool ClaimRunning = false;
    TimedTab Daily, Weekly;
    float MaskY = 0;  // the background mask's entrance: from MaskStartY down to 0 over MaskSeconds
    bool operator==(const View&) const = default;
  };

  static BestiaryUIControl* Create(engine::Transform& parent);
  // The rules. `zoneOf` gives a species' zone.
  static Row RowFor(const BestiaryData& task, int index, const CS_BestiaryData& held, Enums::EnemyZone zone);
  static View Compose(const BestiaryRewardData& remote, const std::vector<CS_BestiaryData>& held, int trophies);
  // A list's rows over the player's entries of that list, ordered by zone, with their headers.
  static void ComposeList(const std::vector<BestiaryData>& tasks, const std::vector<CS_BestiaryData>& held,
                          std::vector<Enums::EnemyZone>& headers, std::vector<Row>& rows);

  void Open();
  void Close();
  void ChangePanel(Enums::Recurrence tab);
  void ClaimReward(int objectIndex) { ClaimReward(Enums::Recurrence::General, objectIndex); }
  void ClaimReward(Enums::Recurrence tab, int objectIndex);
  void UpdatePanel();
  int GetClaimNotifCount() const { return _view.ClaimNotifCount; }
  // The tutorial's scroll: after a second, to the first claimable general row; then
  // OnBeastiaryPanelScrolledToClaimable with that row's claim button, or none. A close waits for it.
  void ScrollToReadyToClaimReward();
  bool IsScrolling() const { return _isScrolling; }
  // The claim button of the general list's task, shown while its milestone is ready; its press
  // claims it. None for a task the list does not hold.
  engine::Button* ClaimButton(int objectIndex) const;

  const View& State() const { return _view; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void Apply(const View& view);
  // The timed tab's slot (0 daily, 1 weekly); -1 for the general list.
  static int Slot(Enums::Recurrence tab);
  static TimedTab& TabOf(View& v, int slot) { return slot == 0 ? v.Daily : v.Weekly; }
  const std::vector<BestiaryData>* TasksOf(Enums::Recurrence tab) const;

  // Per timed tab: its period's tasks, the game time its period ends, whether its list was asked for.
  std::vector<BestiaryData> _tasks[2];
  double _ends[2] = {0, 0};
  double _openedAt = 0;
  bool _asked[2] = {false, false};

  engine::Routine ScrollToClaimable();
  void ApplyClaimButtons(const View& view);

  engine::Ref<engine::GameObject> _panel;
  engine::Ref<engine::Text> _badge;
  bool _isScrolling = false;
  std::vector<engine::Ref<engine::Button>> _claimButtons;  // by task index
  engine::Subscriptions _claimPresses;
  View _view;
  engine::Subscriptions _subscriptions;
};
