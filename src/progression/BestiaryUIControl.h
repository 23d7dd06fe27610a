#pragma once
// The bestiary panel: the general list's species under their zone headers (forest, desert, cave,
// cemetery, special), each with its next milestone, the kills still missing and its reward, a claim
// once the kills reach it. The daily and weekly tabs unlock by trophies. A claim asks the flow
// (ProgressionRequests::OnBestiaryClaimRequested); the service pays within the kills it saw.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"
#include "records/PlayerBestiaryData.h"
#include "remote/BestiaryRewardData.h"

class BestiaryUIControl : public engine::Component, public engine::Singleton<BestiaryUIControl> {
 public:
  // The entrance moves at most this many children.
  static constexpr int EntranceChildren = 8;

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
    bool operator==(const View&) const = default;
  };

  static BestiaryUIControl* Create(engine::Transform& parent);
  // The rules. `zoneOf` gives a species' zone.
  static Row RowFor(const BestiaryData& task, int index, const CS_BestiaryData& held, Enums::EnemyZone zone);
  static View Compose(const BestiaryRewardData& remote, const std::vector<CS_BestiaryData>& held, int trophies);

  void Open();
  void Close();
  void ChangePanel(Enums::Recurrence tab);
  void ClaimReward(int objectIndex);
  void UpdatePanel();
  int GetClaimNotifCount() const { return _view.ClaimNotifCount; }

  const View& State() const { return _view; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void Apply(const View& view);

  engine::Ref<engine::GameObject> _panel;
  engine::Ref<engine::Text> _badge;
  View _view;
  engine::Subscriptions _subscriptions;
};
