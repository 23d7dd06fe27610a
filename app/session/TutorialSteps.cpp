#include "app/session/TutorialSteps.h"

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "common/TutorialEvents.h"
#include "frontend/GromButton.h"
#include "frontend/OnboardingController.h"
#include "frontend/SimulatedLoadingBar.h"
#include "frontend/tutorial/TutorialOverlays.h"
#include "frontend/tutorial/TutorialStateMachine.h"
#include "frontend/tutorial/TutorialSteps.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FingerGestures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "progression/RewardManager.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

namespace session {
namespace {

using E = TutorialEvents;
using P = TutorialPanelEvents;

struct Delayed {
  double At;
  std::function<void()> Fn;
};
std::vector<Delayed>& Pending() {
  static std::vector<Delayed> pending;
  return pending;
}
void After(double seconds, std::function<void()> fn) {
  Pending().push_back({engine::Time::GameTime() + seconds, std::move(fn)});
}
void RunDue() {
  auto& pending = Pending();
  for (size_t i = 0; i < pending.size();) {
    if (pending[i].At <= engine::Time::GameTime() + 1e-6) {
      auto fn = std::move(pending[i].Fn);
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
      fn();
    } else {
      ++i;
    }
  }
}

const char* const kTargets[] = {"TrophyRoadClaimButton", "SeasonPassClaimButton", "HeroCard1",          "SurviveCard",
                                "CoopModeButton",        "CashRallyTask1",        "BestiaryClaimButton"};

}  // namespace

std::string StepName(int s) { return engine::EnumToString(static_cast<Enums::TutorialStates>(s)); }

// ---- Stand-in panels -----------------------------------------------------------------------------

ScriptedTutorialMenu::ScriptedTutorialMenu(engine::GameObject& root) : _root(root) {
  for (const char* name : kTargets)
    _targets[name] = engine::GameObject::Create(name, &root.GetTransform())->AddComponent<engine::RectTransform>();
}

engine::RectTransform* ScriptedTutorialMenu::Target(const std::string& name) const {
  auto it = _targets.find(name);
  return it == _targets.end() ? nullptr : it->second;
}

void ScriptedTutorialMenu::DisplayCashRallyPanel(bool) { _open["cashRally"] = true; }
void ScriptedTutorialMenu::DisplayCorvaniOfferPanel() { _open["corvani"] = true; }
void ScriptedTutorialMenu::ScrollBestiaryToClaimable() {
  After(1.0, [this] { E::OnBeastiaryPanelScrolledToClaimable.Raise(Target("BestiaryClaimButton")); });
}
void ScriptedTutorialMenu::CloseTrophyRoad() {
  if (_open.erase("trophyRoad")) E::OnTrophyRoadClosed.Raise();
}
void ScriptedTutorialMenu::SeasonPassTutorialStart() {
  After(0.05, [] { E::OnSeasonPassRewardsDisplayed.Raise(); });
}
void ScriptedTutorialMenu::CloseSeasonPass() {
  if (_open.erase("seasonPass")) E::OnSeasonPassButtonClosed.Raise();
}
void ScriptedTutorialMenu::SelectMenu(int selectIndex, bool) {
  if (selectIndex == 1) {
    _heroPageReady = false;
    _heroSelected = false;
    E::OnBottomHeroButtonPressed.Raise();
    After(0.5, [this] {
      _heroPageReady = true;
      E::OnHeroPanelInitialized.Raise();
      // The hero page opens on the stored hero: hero 1 stored counts as selected.
      if (PlayerPrefsManager::SelectedPlayer() == 1 && !_heroSelected) {
        _heroSelected = true;
        E::OnRequiredHeroSelected.Raise();
      }
    });
  } else if (selectIndex == 3) {
    E::OnBottomEventsButtonPressed.Raise();
  }
}
bool ScriptedTutorialMenu::EventsPanelHasTutorialButton(Enums::GameMode mode) const {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return false;
  for (int id : remote->GetGameModeData().EventsTabModeIds)
    if (id == static_cast<int>(mode)) return true;
  return false;
}
bool ScriptedTutorialMenu::ChangeModeHasTutorialButton(Enums::GameMode) const { return true; }

bool ScriptedTutorialMenu::Press(const std::string& t) {
  // A press lifts a finger somewhere on the screen first.
  engine::FingerGestures::OnFingerUp().Raise(engine::Touch{});
  if (t == "PlayButton") {
    PlayPressed = true;
    GromButton::OnPlayButtonPressed.Raise(PlayedMode);
  } else if (t == "BestiaryButton") {
    _open["bestiary"] = true;
    E::OnBeastiaryPanelOpened.Raise();
  } else if (t == "BestiaryClaimButton") {
    E::OnBeastiaryRewardClaimed.Raise(0, 0);
  } else if (t == "TrophyRoadButton") {
    _open["trophyRoad"] = true;
    E::OnTrophyRoadOpen.Raise();
    After(1.0, [] { E::OnTrophyRoadDisplayed.Raise(); });
  } else if (t == "TrophyRoadClaimButton") {
    E::OnClaimRewardPressed.Raise();
    E::OnTrophyRoadRewardClaimed.Raise(0);
    After(0.5, [] { E::OnRewardClaimed.Raise(); });
  } else if (t == "HeroTab") {
    SelectMenu(1, true);
  } else if (t == "HeroCard1") {
    _heroSelected = true;
    E::OnRequiredHeroSelected.Raise();
  } else if (t == "SelectHeroButton") {
    E::OnRequiredHeroConfirmed.Raise();
  } else if (t == "UpgradeButton") {
    if (!_heroPageReady) {
      // The hero page is not there yet: the press lands on nothing.
    } else if (!_heroSelected) {
      _heroSelected = true;
      E::OnRequiredHeroSelected.Raise();
    } else {
      E::OnHeroUpgraded.Raise();
    }
  } else if (t == "CashRallyTask1") {
    _open.erase("cashRally");
    P::OnCashRallyTaskGo.Raise();
    P::OnCashRallyTaskClosed.Raise();
  } else if (t == "SeasonPassButton") {
    _open["seasonPass"] = true;
    E::OnSeasonPassButtonPressed.Raise();
  } else if (t == "SeasonPassClaimButton") {
    E::OnSeasonPassRewardClaimed.Raise(0);
    // The reward panel shows the reward; the player closes it.
    After(0.5, [] { RewardManager::OnCloseRewardPanel.Raise(); });
  } else if (t == "EventsTab") {
    SelectMenu(3, true);
  } else if (t == "SurviveCard") {
    PlayPressed = true;
    PlayedMode = Enums::GameMode::SurvivorIO;
    P::OnPlayEventButtonPressed.Raise();
  } else if (t == "ChangeModeButton") {
    _open["changeMode"] = true;
    E::OnChangeModeButtonPressed.Raise();
  } else if (t == "CoopModeButton") {
    _open.erase("changeMode");
    PlayedMode = Enums::GameMode::Coop;
    P::OnGameModeSelected.Raise(Enums::GameMode::Coop);
    E::GameModButtonPressed.Raise();
  } else if (t == "PiggyBankButton") {
    _open["piggy"] = true;
    P::OnPiggyBankOpened.Raise();
  } else if (t == "PiggySpinButton") {
    // The wheel's keyed spend of one spin, then its spin and result.
    if (CloudCodeManager* code = CloudCodeManager::Instance())
      (void)code->CloudCodeUpdateBankData(Enums::RewardType::PiggyWheel, -1);
    P::OnPiggyWheelSpined.Raise();
    After(1.0, [] { P::OnSpinResulted.Raise(PiggyBankInventoryType::Hammer); });
  } else if (t == "PiggyOffer") {
    P::OnPiggyWheelDisplayed.Raise();
  } else if (t == "TrophyRoadInfo") {
    // The pre-info points at the trophy road; the lifted finger was the answer.
  } else {
    return false;
  }
  return true;
}

bool ScriptedTutorialMenu::CloseOpenPanel() {
  if (_open.empty()) return false;
  const std::string panel = _open.begin()->first;
  _open.erase(_open.begin());
  if (panel == "cashRally") P::OnCashRallyTaskClosed.Raise();
  if (panel == "corvani") P::OnCorvaniOfferPanelClosed.Raise();
  if (panel == "bestiary") E::OnBeastiaryPanelClosed.Raise();
  if (panel == "trophyRoad") E::OnTrophyRoadClosed.Raise();
  if (panel == "seasonPass") E::OnSeasonPassButtonClosed.Raise();
  if (panel == "changeMode") E::GameModButtonPressed.Raise();
  if (panel == "piggy") P::OnPiggyBankClosed.Raise();
  return true;
}

// ---- Session -----------------------------------------------------------------------------------

TutorialSession::TutorialSession(std::ostream& out, std::string playerName) : _out(out), _name(std::move(playerName)) {}

TutorialSession::~TutorialSession() { LeaveMenu(); }

void TutorialSession::EnterMenu() {
  Pending().clear();
  PlayerPrefsManager::SetMainMenuCountOnSession(PlayerPrefsManager::MainMenuCountOnSession() + 1);
  _root = engine::GameObject::Create("MainMenuTutorial");
  _menu = std::make_unique<ScriptedTutorialMenu>(*_root);
  _machine = TutorialStateMachine::Create(_root->GetTransform());
  _machine->SetMenu(_menu.get());
  TutorialMaskController& m = *_machine->Masks;
  auto target = [&](const char* name) {
    return engine::Ref<engine::RectTransform>(
        engine::GameObject::Create(name, &_root->GetTransform())->AddComponent<engine::RectTransform>());
  };
  m.TrophyRoadMask = target("TrophyRoadInfo");
  m.FirstGameStateMask = target("PlayButton");
  m.BeastiaryStateMask = target("BestiaryButton");
  m.TrophyStateMask = target("TrophyRoadButton");
  m.PiggyBankStateMask = target("PiggyBankButton");
  m.SelectHeroBottomBarMask = target("HeroTab");
  m.SelectEventBottomBarMask = target("EventsTab");
  m.UpgradeHeroStateMask = target("UpgradeButton");
  m.SelectHunterButtonMask = target("SelectHeroButton");
  m.SeasonPassStateButtonMask = target("SeasonPassButton");
  m.SelectModeMask = target("ChangeModeButton");
  m.PiggyBankOfferMask = target("PiggyOffer");
  m.PiggyBankSpinMask = target("PiggySpinButton");
  auto* onboarding =
      engine::GameObject::Create("Onboarding", &_root->GetTransform())->AddComponent<OnboardingController>();
  onboarding->Machine = _machine;
  PrintVisitHead();
  SimulatedLoadingBar::OnLoadingBarCompleted.Raise();
}

void TutorialSession::PrintVisitHead() {
  TutorialStateMachine::Gate g = _machine->ReadGate();
  _out << "menu visit: progress " << g.Progress << ", M " << g.Matches << ", T " << g.Trophies << ", step "
       << StepName(static_cast<int>(TutorialStateMachine::ChooseStep(g))) << ", dimmed ";
  const Enums::TutorialStates dimmed = TutorialStateMachine::DimmingStep(g);
  if (dimmed == Enums::TutorialStates::None)
    _out << "nothing\n";
  else
    _out << "by the " << StepName(static_cast<int>(dimmed)) << " step\n";
}

int TutorialSession::PiggySpins() const {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->BankDataController ? hub->BankDataController->BankData.Data.PiggyWheel : -1;
}

int TutorialSession::PiggyLedgerRows() const {
  cloud::LocalCloudService* service = cloud::CloudServices::LocalService();
  if (!service) return -1;
  cloud::CloudDatabase db;
  db.Open(service->Options().DataDirectory / cloud::LocalCloudService::DatabaseFileName);
  auto st = db.Prepare("SELECT COUNT(*) FROM ledger WHERE balance = ?1");
  st.Bind(1, std::string(GromvarConstants::CloudDataConstants::CS_PlayerBankData) + ".PiggyWheel");
  return st.Step() ? static_cast<int>(st.Int(0)) : -1;
}

bool TutorialSession::PlayVisit(double maxGameSeconds) {
  const double start = engine::Time::GameTime();
  double lastProgress = start, lastChange = start;
  std::string lastLine;
  bool named = false, piggySeen = false;
  const int spinsBefore = PiggySpins(), ledgerBefore = PiggyLedgerRows();
  TutorialMaskController::View pressedAt;
  bool pressed = false;
  while (engine::Time::GameTime() - start < maxGameSeconds) {
    engine::Engine::Step(engine::Time::FrameStep());
    // Cloud answers come from worker threads: let them land between frames.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    RunDue();
    const double now = engine::Time::GameTime();
    const auto& mask = _machine->Masks->State();
    const auto& box = _machine->DialogBoxController->State();
    TutorialBaseState* current = _machine->CurrentState();
    const bool piggy = _machine->PiggyBankState->IsActive() && _machine->PiggyBankState->SubStep() < 5;
    if (piggy && !piggySeen) {
      piggySeen = true;
      _out << "  piggy step: spins before " << spinsBefore << ", piggy-wheel ledger rows " << ledgerBefore << "\n";
    }
    const TutorialBaseState* shown = piggy ? _machine->PiggyBankState.get() : current;
    std::string line = (shown ? StepName(static_cast<int>(shown->CurrentState)) : "none") + " sub-step " +
                       std::to_string(shown ? shown->SubStep() : -1) + ", highlight " +
                       (mask.OverlayShown ? mask.Target : std::string("none")) + ", box " +
                       (box.Shown ? "\"" + box.Text + "\" (" + box.AvatarAnimation + ")" : std::string("none"));
    if (line != lastLine) {
      _out << "  t=" << now << " " << line << "\n";
      lastLine = line;
      lastChange = now;
      lastProgress = now;
    }
    if (now - lastChange < 0.3) continue;
    // Act only on what the screen shows.
    if (_machine->NameEntry->State().Shown && !named) {
      named = true;
      _out << "  types the name \"" << _name << "\" and saves\n";
      _machine->NameEntry->Type(_name);
      _machine->NameEntry->PressSave();
      lastProgress = now;
      continue;
    }
    // A highlight pressed before and still shown 2 s later is pressed again, as a player would.
    if (mask.OverlayShown && (!pressed || !(pressedAt == mask) || now - lastChange > 2.0)) {
      pressed = true;
      pressedAt = mask;
      _out << "  presses " << mask.Target << "\n";
      _menu->Press(mask.Target);
      lastProgress = now;
      lastChange = now;
      if (_menu->PlayPressed) break;
      continue;
    }
    if (box.Shown && !mask.OverlayShown) {
      engine::FingerGestures::OnFingerUp().Raise(engine::Touch{});
      lastChange = now;
    }
    if (!mask.OverlayShown && !Pending().empty()) continue;
    // A panel left open with nothing to press is closed after a moment's look.
    if (!mask.OverlayShown && now - lastChange > 2.0 && _menu->CloseOpenPanel()) {
      _out << "  closes the open panel\n";
      lastProgress = now;
      lastChange = now;
      continue;
    }
    const bool idle = !current || current == _machine->NoneState.get() || !current->IsActive();
    if (idle && !piggy && !box.Shown && now - lastProgress > 1.0) break;
    if (now - lastProgress > 30.0) {
      StalledStep = StepName(static_cast<int>(shown ? shown->CurrentState : Enums::TutorialStates::None));
      _out << "  stalled: " << StalledStep << " (nothing highlighted or pending for 30 s)\n";
      return false;
    }
  }
  if (piggySeen) {
    GameApp::Pump([] { return CloudSaveController::Instance()->PendingSaveCount() == 0; }, 10);
    _out << "  piggy step: spins after " << PiggySpins() << ", piggy-wheel ledger rows " << PiggyLedgerRows() << "\n";
  }
  PrintFlags();
  return true;
}

void TutorialSession::PrintFlags() {
  GameApp::Pump([] { return CloudSaveController::Instance()->PendingSaveCount() == 0; }, 10);
  auto read = cloud::CloudSave::Load({GromvarConstants::CloudDataConstants::CS_PlayerBasicData});
  GameApp::Pump([&] { return read.IsDone(); }, 10);
  const auto& r = read.Result();
  auto it = r.Data.find(GromvarConstants::CloudDataConstants::CS_PlayerBasicData);
  if (!r.Ok || it == r.Data.end()) {
    _out << "  flags: not read back (" << r.Error << ")\n";
    return;
  }
  engine::Json basic = engine::json::Parse(it->second).value_or(engine::Json::object());
  _out << "  flags read back: "
       << (basic.contains("TutorialProgressData") ? basic["TutorialProgressData"].dump() : "none") << ", name "
       << basic.value("PlayerName", std::string()) << "\n";
}

bool TutorialSession::PlayPressed() const { return _menu && _menu->PlayPressed; }
Enums::GameMode TutorialSession::PlayedMode() const { return _menu ? _menu->PlayedMode : Enums::GameMode::Hunt; }

void TutorialSession::LeaveMenu() {
  Pending().clear();
  if (_root) engine::World::DestroyImmediate(_root);
  _root = nullptr;
  _machine = nullptr;
  _menu.reset();
}

}  // namespace session
