// Each menu-tutorial step from its entry to its flag read back from the service: the step begun on
// the stored progress, driven by the events its panels raise, its whole-record save landed and the
// basic record loaded again, against the embedded local service. Reports the median and p99 in ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/TutorialEvents.h"
#include "frontend/GromButton.h"
#include "frontend/tutorial/TutorialMenu.h"
#include "frontend/tutorial/TutorialOverlays.h"
#include "frontend/tutorial/TutorialStateMachine.h"
#include "frontend/tutorial/TutorialSteps.h"
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Time.h"
#include "progression/RewardManager.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "server/GameServerFunctions.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/CloudServicesManager.h"
#include "services/GoogleSignInManager.h"
#include "services/RemoteConfigDataManager.h"
#include "support/CloudBench.h"
#include "wallet/CashRallyManager.h"
#include "wallet/CorvaniOfferPanel.h"

namespace {

using E = TutorialEvents;
using P = TutorialPanelEvents;

// Steps the engine frame by frame until `pred` holds and returns true, or returns false once
// `wallSeconds` of real time have passed. `pred` is tested first, so a condition that already
// holds costs no frame. The limit is on real time and not game time, so a wait that never
// completes still ends.
template <class Pred>
bool Pump(Pred pred, double wallSeconds = 30) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Step(engine::Time::FrameStep());
  }
  return true;
}

// The panels answer at once: every target is one object, the hero tab raises its event.
class InstantMenu : public TutorialMenu {
 public:
  // Has to be set before the state machine asks for a target, which MenuTutorial does in its
  // constructor; until then the getters below return null.
  engine::RectTransform* Target = nullptr;
  void DisplayCashRallyPanel(bool) override {}
  void DisplayCorvaniOfferPanel() override {}
  void ScrollBestiaryToClaimable() override {}
  void CloseTrophyRoad() override {}
  void SeasonPassTutorialStart() override {}
  void CloseSeasonPass() override {}
  // The event is raised inside the call, so the hero tab counts as pressed before SelectMenu
  // returns. Other indexes do nothing.
  void SelectMenu(int index, bool) override {
    if (index == 1) E::OnBottomHeroButtonPressed.Raise();
  }
  void SetBottomBarActive(bool) override {}
  void CompleteSeasonPassQuest() override {}
  int SeasonPassClaimNotifCount() const override { return 1; }
  int FirstHeroUpgradeGold() const override { return 0; }
  bool EventsPanelHasTutorialButton(Enums::GameMode) const override { return true; }
  engine::RectTransform* TrophyRoadTutorialReward() const override { return Target; }
  engine::RectTransform* SeasonPassTutorialReward() const override { return Target; }
  engine::RectTransform* HeroCard(int) const override { return Target; }
  engine::RectTransform* EventsPanelTutorialButton(Enums::GameMode) const override { return Target; }
  engine::RectTransform* ChangeModeTutorialButton(Enums::GameMode) const override { return Target; }
  engine::RectTransform* CashRallyFirstTaskMask() const override { return Target; }
};

// One booted client for a whole benchmark: the embedded service, the cloud components, the records
// and the tutorial machine. At() puts the stored progress back before a step, so one instance
// serves all iterations, and StoredProgressAbove() reads the outcome from the service.
class MenuTutorial {
 public:
  MenuTutorial() {
    engine::Debug::SetConsoleLevel(engine::LogLevel::None);
    engine::Engine::Reset();
    engine::Settings::Clear();
    // The random suffix keeps runs apart, so progress stored by an earlier run is not loaded.
    _root = std::filesystem::temp_directory_path() / ("tutorial-bench-" + std::to_string(std::random_device{}()));
    engine::Application::SetDataPath(_root / "client");
    engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
    GameServerFunctions::UseWithCloudServices();
    auto* go = engine::GameObject::Create("CloudServices");
    go->AddComponent<RemoteConfigDataManager>();
    go->AddComponent<CloudServicesManager>();
    go->AddComponent<CloudCodeManager>();
    go->AddComponent<GoogleSignInManager>();
    go->AddComponent<CloudAuthManager>();
    _hub = go->AddComponent<CloudSaveController>();
    // The three waits depend on each other: the services initialised, then a signed-in player,
    // then that player's records.
    auto init = CloudServicesManager::Instance()->InitializeCloudServiceAsync();
    Pump([&] { return init.IsDone(); });
    auto signIn = CloudAuthManager::Instance()->SignInCloudServicesAnonymously();
    Pump([&] { return signIn.IsDone(); });
    auto load = _hub->LoadAllRecords();
    Pump([&] { return load.IsDone(); });
    engine::GameObject* menu = engine::GameObject::Create("MainMenu");
    Machine = TutorialStateMachine::Create(menu->GetTransform());
    _menu.Target = engine::GameObject::Create("Target", &menu->GetTransform())->AddComponent<engine::RectTransform>();
    // The machine gets the address of a member, so _menu must outlive its use there. The
    // destructor resets the engine in its body, which runs before the members are destroyed.
    Machine->SetMenu(&_menu);
    // Written after LoadAllRecords has finished, so the loaded bank record cannot overwrite it.
    // Only the copy in memory changes; no save is made here.
    _hub->BankDataController->BankData.Data.PlayerTrophies = 999;
  }
  ~MenuTutorial() {
    // The service and the engine are shut down before their directory is deleted. With an
    // error_code, a failed delete is dropped instead of throwing out of the destructor.
    cloud::CloudServices::Shutdown();
    engine::Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }

  // The flags before `progress` set, the step's own cleared; the played matches its gate needs.
  void At(int progress) {
    auto& data = _hub->PlayerBasicDataController->BasicData.Data;
    PlayerTutorialProgressData f;
    // In tutorial order, so `progress` is the index of the last completed flag and the step under
    // test owns the next one. For `progress` 3 the loop sets entries 0 to 3, up to
    // IsBestiaryCompleted, and leaves entry 4, IsTrophyCompleted, which is the flag kFlag gives
    // for 3.
    bool* order[] = {&f.IsGamePlayCompleted, &f.IsPlayerNameCompleted,   &f.IsFirstMatchCompleted,
                     &f.IsBestiaryCompleted, &f.IsTrophyCompleted,       &f.IsSeasonPassCompleted,
                     &f.IsWalletCompleted,   &f.IsSurviveStateCompleted, &f.IsCoopEventCompleted};
    for (int i = 0; i <= progress && i < 9; ++i) *order[i] = true;
    data.TutorialProgressData = f;
    data.TotalPlayedMatch = 9;
    Machine->ChangeState(Machine->NoneState.get());
    // Stored without the step's flag, so only this run's save can set it.
    auto save = _hub->PlayerBasicDataController->SavePlayerBasicData();
    Pump([&] { return save.IsDone(); });
  }
  // The flag of the step at `progress`, as the service stores it.
  bool StoredProgressAbove(int progress) {
    // Saves still queued have to land first, or the read could return the record from before the
    // step. The read then goes to the service, because the record in memory could show a flag that
    // was never stored.
    if (!Pump([&] { return _hub->PendingSaveCount() == 0; })) return false;
    auto read = cloud::CloudSave::Load({GromvarConstants::CloudDataConstants::CS_PlayerBasicData});
    if (!Pump([&] { return read.IsDone(); })) return false;
    const auto result = read.Result();
    auto it = result.Data.find(GromvarConstants::CloudDataConstants::CS_PlayerBasicData);
    if (it == result.Data.end()) return false;
    // A key maps to entry `progress` + 1 of the list in At(). The first match, key 1, has no
    // entry, so at(1) would throw std::out_of_range; a benchmark for another step needs its line
    // here.
    static const std::map<int, const char*> kFlag = {{0, "IsPlayerNameCompleted"}, {2, "IsBestiaryCompleted"},
                                                     {3, "IsTrophyCompleted"},     {4, "IsSeasonPassCompleted"},
                                                     {5, "IsWalletCompleted"},     {6, "IsSurviveStateCompleted"},
                                                     {7, "IsCoopEventCompleted"}};
    // Text that does not parse becomes an empty object and so ends as a false result. The flags
    // are accepted nested under TutorialProgressData or at the top level.
    engine::Json stored = engine::json::Parse(it->second).value_or(engine::Json::object());
    const engine::Json& flags = stored.contains("TutorialProgressData") ? stored["TutorialProgressData"] : stored;
    const char* flag = kFlag.at(progress);
    // A missing flag or a value that is not a boolean counts as not completed; the type is tested
    // first because get<bool>() throws on another type.
    return flags.contains(flag) && flags[flag].is_boolean() && flags[flag].get<bool>();
  }

  TutorialStateMachine* Machine = nullptr;

 private:
  std::filesystem::path _root;
  CloudSaveController* _hub = nullptr;
  InstantMenu _menu;
};

struct StepDrive {
  int Progress;
  std::function<void()> Drive;
};

// Repeats one step on a single MenuTutorial. The clock for `ms` starts after At(), so restoring
// the progress is left out of the median and p99, while the framework's own time per iteration
// includes it, as its timer is not paused.
void RunStep(benchmark::State& state, const StepDrive& step) {
  MenuTutorial tutorial;
  std::vector<double> ms;
  for (auto _ : state) {
    tutorial.At(step.Progress);
    auto start = std::chrono::steady_clock::now();
    tutorial.Machine->BeginCurrentTutorialState();
    step.Drive();
    if (!tutorial.StoredProgressAbove(step.Progress)) {
      state.SkipWithError("the step's flag was not read back");
      break;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  benchsupport::Percentiles(state, ms);
}

void BM_NameStep(benchmark::State& state) {
  RunStep(state, {0, [] {
                    TutorialStateMachine::Instance()->NameEntry->Type("Bencher");
                    TutorialStateMachine::Instance()->NameEntry->PressSave();
                  }});
}
void BM_BestiaryStep(benchmark::State& state) {
  RunStep(state, {2, [] {
                    E::OnBeastiaryPanelOpened.Raise();
                    // InstantMenu's ScrollBestiaryToClaimable does nothing, so the end of the
                    // scroll is announced here, with a null target.
                    E::OnBeastiaryPanelScrolledToClaimable.Raise(nullptr);
                    E::OnBeastiaryPanelClosed.Raise();
                  }});
}
void BM_TrophyStep(benchmark::State& state) {
  RunStep(state, {3, [] {
                    // Raised back to back with no frame stepped between them, so the order of
                    // these lines is the order in which the step sees the events.
                    E::OnTrophyRoadOpen.Raise();
                    E::OnTrophyRoadDisplayed.Raise();
                    E::OnClaimRewardPressed.Raise();
                    E::OnRewardClaimed.Raise();
                    E::OnTrophyRoadClosed.Raise();
                    E::OnBottomHeroButtonPressed.Raise();
                    E::OnHeroPanelInitialized.Raise();
                    E::OnRequiredHeroSelected.Raise();
                    E::OnRequiredHeroConfirmed.Raise();
                  }});
}
void BM_SeasonPassStep(benchmark::State& state) {
  RunStep(state, {4, [] {
                    E::OnSeasonPassButtonPressed.Raise();
                    E::OnSeasonPassRewardsDisplayed.Raise();
                    E::OnSeasonPassRewardClaimed.Raise(0);
                    RewardManager::OnCloseRewardPanel.Raise();
                    // The hero-tab event is not in this list, unlike in the trophy step;
                    // InstantMenu raises it when menu 1 is selected.
                    E::OnHeroPanelInitialized.Raise();
                    E::OnRequiredHeroSelected.Raise();
                    E::OnHeroUpgraded.Raise();
                    E::OnRequiredHeroConfirmed.Raise();
                  }});
}
void BM_WalletStep(benchmark::State& state) {
  RunStep(state, {5, [] { CorvaniOfferPanel::OnCorvaniOfferPanelClosed.Raise(); }});
}
void BM_SurviveStep(benchmark::State& state) {
  RunStep(state, {6, [] {
                    E::OnBottomEventsButtonPressed.Raise();
                    P::OnPlayEventButtonPressed.Raise();
                  }});
}
void BM_CoopStep(benchmark::State& state) {
  RunStep(state, {7, [] {
                    E::OnChangeModeButtonPressed.Raise();
                    GromButton::OnPlayButtonPressed.Raise(Enums::GameMode::Coop);
                  }});
}

// A fixed count, so the framework does not choose one from the measured time. With 50 samples the
// p99 rests on the slowest one or two.
BENCHMARK(BM_NameStep)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_BestiaryStep)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TrophyStep)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SeasonPassStep)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_WalletStep)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SurviveStep)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_CoopStep)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
