/*
 * Puts a real tutorial machine on top of loaded records and replaces the menu around it with a
 * recorder. SetUp loads the records, starts listening to the analytics, then builds the machine,
 * hands it the fake menu and gives its masks named targets. A test writes the stored progress,
 * matches and trophies straight into the records in memory, then drives the machine or raises
 * events. The outcome is read from the machine's current step, the overlays' state, the menu's
 * calls and the analytics sent. Progress has to be written before the machine is asked to begin,
 * because that is when it picks a step.
 */
#pragma once
// The menu tutorial on loaded records (the embedded service): the machine with its overlays and
// mask targets, a menu that records what the tutorial asks of it (and raises what its panels would
// raise at once), and the analytics the tutorial sent.
#include <string>
#include <vector>

#include "../../records/RecordsTestFixture.h"
#include "common/TutorialEvents.h"
#include "frontend/tutorial/TutorialOverlays.h"
#include "frontend/tutorial/TutorialStateMachine.h"
#include "frontend/tutorial/TutorialSteps.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"

namespace tutorialtest {

// Records every request; the bottom bar raises its tab event inside the call, as the real one does.
class RecordingMenu : public TutorialMenu {
 public:
  // Requests in the order they were made. CallCount compares whole strings, so a changed spelling
  // here turns a test's count into zero.
  std::vector<std::string> Calls;
  // From here to UpgradeGold and the two button flags are the answers to the tutorial's questions.
  // The overrides ignore their arguments, so one flag answers for whatever hero, reward or mode is
  // asked about; a test changes it to act out a claim or a purchase.
  bool TrophyClaimed = false, OwnsHero1 = false, PassClaimed = false;
  int ClaimNotif = 1;
  int UpgradeGold = 100;
  bool EventsButton = true, ChangeModeButton = false;
  // Shared by the panels' getters, so a highlight on this target does not tell which panel was
  // asked for it.
  engine::RectTransform* Target = nullptr;  // every panel-owned target

  void DisplayCashRallyPanel(bool first) override { Calls.push_back(first ? "cashRally(first task)" : "cashRally"); }
  void DisplayCorvaniOfferPanel() override { Calls.push_back("corvaniOffer"); }
  void ScrollBestiaryToClaimable() override { Calls.push_back("bestiaryScroll"); }
  void CloseTrophyRoad() override { Calls.push_back("closeTrophyRoad"); }
  void SeasonPassTutorialStart() override { Calls.push_back("seasonPassScroll"); }
  void CloseSeasonPass() override { Calls.push_back("closeSeasonPass"); }
  void SelectMenu(int index, bool bar) override {
    Calls.push_back("selectMenu " + std::to_string(index));
    // Raised before SelectMenu returns, so the machine's handler runs nested inside the machine's
    // own request. Index 1 without the bar raises nothing.
    if (index == 1 && bar) TutorialEvents::OnBottomHeroButtonPressed.Raise();
  }
  void SetBottomBarActive(bool on) override { Calls.push_back(on ? "bar on" : "bar off"); }
  void ClosePiggyStore() override { Calls.push_back("closePiggy"); }
  void StartPiggyWheel() override { Calls.push_back("piggyWheel"); }
  void CompleteSeasonPassQuest() override { Calls.push_back("seasonPassQuest"); }
  bool IsTrophyRoadRewardClaimed(int) const override { return TrophyClaimed; }
  bool HasHero(int) const override { return OwnsHero1; }
  bool IsSeasonPassRewardClaimed(int, int) const override { return PassClaimed; }
  int SeasonPassClaimNotifCount() const override { return ClaimNotif; }
  int FirstHeroUpgradeGold() const override { return UpgradeGold; }
  bool EventsPanelHasTutorialButton(Enums::GameMode) const override { return EventsButton; }
  bool ChangeModeHasTutorialButton(Enums::GameMode) const override { return ChangeModeButton; }
  engine::RectTransform* TrophyRoadTutorialReward() const override { return Target; }
  engine::RectTransform* SeasonPassTutorialReward() const override { return Target; }
  engine::RectTransform* HeroCard(int) const override { return Target; }
  engine::RectTransform* EventsPanelTutorialButton(Enums::GameMode) const override { return Target; }
  engine::RectTransform* ChangeModeTutorialButton(Enums::GameMode) const override { return Target; }
  engine::RectTransform* CashRallyFirstTaskMask() const override { return Target; }
};

class TutorialFixture : public recordstest::RecordsFixture {
 protected:
  // The base has to be set up first, as the services and records rest on it. If the records fail
  // to load, the ASSERT leaves SetUp with Machine still null, and GoogleTest then skips the test
  // body.
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    // Subscribed before the machine is created, so that nothing sent during its creation is
    // missed.
    _sent = TutorialAnalytics::OnSent.Subscribe([this](const TutorialAnalytics::Sent& s) { Sent.push_back(s); });
    engine::GameObject* root = engine::GameObject::Create("MainMenu");
    Machine = TutorialStateMachine::Create(root->GetTransform());
    Machine->SetMenu(&Menu);
    TutorialMaskController* m = Machine->Masks;
    // Each mask field gets its own object, Target1 to Target13, because the mask's state reports
    // its target by name. With shared names a test could not tell one highlight from another, and
    // an empty field would leave the previous highlight in place.
    for (auto* field : {&m->TrophyRoadMask, &m->FirstGameStateMask, &m->BeastiaryStateMask, &m->TrophyStateMask,
                        &m->PiggyBankStateMask, &m->SelectHeroBottomBarMask, &m->SelectEventBottomBarMask,
                        &m->UpgradeHeroStateMask, &m->SelectHunterButtonMask, &m->SeasonPassStateButtonMask,
                        &m->SelectModeMask, &m->PiggyBankOfferMask, &m->PiggyBankSpinMask})
      *field = MakeTarget(root, "Target" + std::to_string(++_targets));
    Menu.Target = MakeTarget(root, "PanelTarget");
  }
  // The subscription ends before the base tears down, so nothing sent while the world is taken
  // apart reaches Sent.
  void TearDown() override {
    _sent = {};
    RecordsFixture::TearDown();
  }

  static engine::RectTransform* MakeTarget(engine::GameObject* root, const std::string& name) {
    return engine::GameObject::Create(name, &root->GetTransform())->AddComponent<engine::RectTransform>();
  }
  // Turns a mask field into the name to expect in the mask's state. The field must hold a target,
  // since it is dereferenced unchecked.
  std::string MaskName(engine::Ref<engine::RectTransform> TutorialMaskController::*field) const {
    return ((*Machine->Masks).*field)->GetGameObject().GetName();
  }

  BasicCloudSaveDataController& Basic() { return *Hub().PlayerBasicDataController; }
  // Creates the progress record on first use. The reference points into the loaded record itself,
  // so GetTutorialState sees a write through it without a save.
  PlayerTutorialProgressData& Flags() {
    auto& d = Basic().BasicData.Data;
    if (!d.TutorialProgressData) d.TutorialProgressData = PlayerTutorialProgressData{};
    return *d.TutorialProgressData;
  }
  // The flags of every step before `progress` set, matches and trophies in memory.
  void SetProgress(int progress, int matches, float trophies = 0) {
    PlayerTutorialProgressData& f = Flags();
    // Every flag goes back to its default first, so a test can move from a higher progress to a
    // lower one. This also resets the piggy tutorial's flag, which is not in the list below.
    f = PlayerTutorialProgressData{};
    // The order is the contract with GetTutorialState: the flag at index n is the one that brings
    // the progress to n.
    bool* order[] = {&f.IsGamePlayCompleted, &f.IsPlayerNameCompleted,   &f.IsFirstMatchCompleted,
                     &f.IsBestiaryCompleted, &f.IsTrophyCompleted,       &f.IsSeasonPassCompleted,
                     &f.IsWalletCompleted,   &f.IsSurviveStateCompleted, &f.IsCoopEventCompleted};
    // The flag at index `progress` is set too: -1 sets none, 2 sets the first three, 8 sets all
    // nine.
    for (int i = 0; i <= progress && i < 9; ++i) *order[i] = true;
    Basic().BasicData.Data.TotalPlayedMatch = matches;
    // Trophies are stored as a whole number, so a fraction passed in is cut off.
    Hub().BankDataController->BankData.Data.PlayerTrophies = static_cast<int>(trophies);
    // Catches a flag order that has drifted from the controller's. An ASSERT in a helper returns
    // from the helper alone, so the test goes on with the failure recorded.
    ASSERT_EQ(Basic().GetTutorialState(), progress);
  }
  // The piggy check's conditions all holding, with savings in the bank.
  void PiggyReady() {
    // A count of 1 is the first menu visit of the run and fails the check; 2 is the smallest count
    // that passes.
    PlayerPrefsManager::SetMainMenuCountOnSession(2);
    PlayerPrefsManager::SetIsPiggyBankSavingGainedLastSession(true);
    PlayerPrefsManager::SetIsPiggyBankDisplayedOnSession(false);
    Hub().PiggyBankController->PiggyBankData.Data.TotalSaving = 0.4f;
  }

  void RunFor(double seconds) {
    // The margin of a millionth of a second in the loop keeps rounding in the summed frame times
    // from adding one frame too many.
    const double end = engine::Time::GameTime() + seconds;
    while (engine::Time::GameTime() + 1e-6 < end) engine::Engine::Step(engine::Time::FrameStep());
  }

  // Step numbers of one feature in the order they were sent, so a test can check the sequence as
  // well as the count.
  std::vector<int> StepsOf(int feature) const {
    std::vector<int> out;
    for (const auto& s : Sent)
      if (s.What == TutorialAnalytics::Kind::FeatureStep && s.FeatureId == feature) out.push_back(s.Number);
    return out;
  }
  // Each comparison adds 0 or 1. The feature number matches the step's progress value in the tests
  // here: 1 first game, 2 bestiary, 3 trophy.
  int CountOf(TutorialAnalytics::Kind kind, int feature) const {
    int n = 0;
    for (const auto& s : Sent) n += s.What == kind && s.FeatureId == feature;
    return n;
  }
  int CallCount(const std::string& call) const {
    int n = 0;
    for (const auto& c : Menu.Calls) n += c == call;
    return n;
  }

  RecordingMenu Menu;
  TutorialStateMachine* Machine = nullptr;
  // Grows for the whole test; a test that runs several cases has to clear it between them.
  std::vector<TutorialAnalytics::Sent> Sent;

 private:
  engine::Subscription _sent;
  int _targets = 0;
};

}  // namespace tutorialtest
