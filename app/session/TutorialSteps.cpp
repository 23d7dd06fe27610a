/*
 * Plays the menu tutorial as a new player would, alternating menu visits with matches.
 * NewPlayerTutorial runs the loop: EnterMenu borrows the scene's tutorial state machine and its
 * scripted menu, PlayVisit steps the engine and reacts to the highlight, the text box and open
 * panels, and LeaveMenu drops the borrowed pointers before the match starts. A visit that ends at
 * a play button leaves that button in the session, and the loop decides from it how PlayMatch
 * starts. The TutorialSession must exist before EnterMenu is called, and it keeps its state, such
 * as whether the name was typed, across visits.
 */
#include "app/session/TutorialSteps.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "app/session/AppSession.h"
#include "app/session/SessionSteps.h"
#include "common/TutorialEvents.h"
#include "frontend/ChangeMode.h"
#include "frontend/EventsPanelController.h"
#include "frontend/GromButton.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/OnboardingController.h"
#include "frontend/SimulatedLoadingBar.h"
#include "frontend/tutorial/TutorialOverlays.h"
#include "frontend/tutorial/TutorialStateMachine.h"
#include "frontend/tutorial/TutorialSteps.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FingerGestures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "progression/BestiaryUIControl.h"
#include "progression/PiggyBankManager.h"
#include "progression/PiggyWheel.h"
#include "progression/RewardManager.h"
#include "progression/RewardPanel.h"
#include "progression/SeasonPassControl.h"
#include "progression/TrophyPassControl.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"
#include "wallet/CashRallyManager.h"
#include "wallet/CorvaniOfferPanel.h"

namespace session {
namespace {

using E = TutorialEvents;

}  // namespace

namespace {
// The play button of one of the events page's cards.
bool IsEventCardPlay(const engine::RectTransform& target) {
  EventsPanelController* events = EventsPanelController::Instance();
  if (!events) return false;
  // Cards are read from index 0 until the first null, so a gap would hide the cards after it. Game
  // objects are compared because the target is a RectTransform and the play button is another
  // component of the same object.
  for (int i = 0; EventsButton* card = events->Card(i); ++i)
    if (card->PlayButton() && &card->PlayButton()->GetGameObject() == &target.GetGameObject()) return true;
  return false;
}
}  // namespace

std::string StepName(int s) { return engine::EnumToString(static_cast<Enums::TutorialStates>(s)); }

// ---- Stand-in panels -----------------------------------------------------------------------------

bool ScriptedTutorialMenu::Press(engine::RectTransform& target) {
  // A press lifts a finger somewhere on the screen first.
  engine::FingerGestures::OnFingerUp().Raise(engine::Touch{});
  auto* button = target.GetGameObject().GetComponent<engine::Button>();
  return button && button->Click();
}

// A panel whose instance does not exist counts as closed. The panels tested here are the same ones
// CloseOpenPanel handles; one known only here would keep PlayVisit from going idle with no way to
// close it, until the visit stalls.
bool ScriptedTutorialMenu::AnyPanelOpen() const {
  PiggyWheel* wheel = PiggyWheel::Instance();
  PiggyBankManager* bank = PiggyBankManager::Instance();
  ChangeMode* choice = ChangeMode::Instance();
  TrophyPassControl* road = TrophyPassControl::Instance();
  SeasonPassControl* pass = SeasonPassControl::Instance();
  BestiaryUIControl* bestiary = BestiaryUIControl::Instance();
  RewardManager* rewards = RewardManager::Instance();
  CashRally::CashRallyManager* rally = CashRally::CashRallyManager::Instance();
  CorvaniOfferPanel* offer = CorvaniOfferPanel::Instance();
  return (rally && rally->State().Shown) || (offer && offer->State().Shown) ||
         (rewards && rewards->IsRewardPanelOpen()) || (wheel && wheel->State().Shown) ||
         (bank && bank->State().Shown) || (choice && choice->GetView().IsOpen) || (road && road->State().Shown) ||
         (pass && pass->State().Shown) || (bestiary && bestiary->State().Shown);
}

// Handles one panel per call, so PlayVisit closes stacked panels one after another with a pause
// between. An open reward panel or wheel that cannot be acted on yet returns false at once instead
// of falling through to the panels after it.
bool ScriptedTutorialMenu::CloseOpenPanel() {
  // The menu's own panels first, the top one first; a wheel that turns is waited for, and so is a
  // reward on its way.
  if (RewardManager* rewards = RewardManager::Instance(); rewards && rewards->IsRewardPanelOpen()) {
    RewardPanel* panel = rewards->Panel();
    if (!panel) return false;
    // The chest is opened before the reward is claimed. The comma drops the call's own result, so
    // true here means that an action was made, not that the panel is gone.
    if (panel->State().ChestOpenShown) return panel->ChestOpenAnimated(), true;
    if (panel->State().NextEnabled) return rewards->ClaimReward(), true;
    return false;
  }
  if (PiggyWheel* wheel = PiggyWheel::Instance(); wheel && wheel->State().Shown) {
    // Claim comes before close, so a won prize is taken first. With neither button shown nothing
    // is pressed, and PlayVisit asks again on a later frame.
    if (wheel->State().ClaimShown) return wheel->ClaimButtonPressed(), true;
    if (wheel->State().CloseShown) return wheel->Close(), true;
    return false;
  }
  if (PiggyBankManager* bank = PiggyBankManager::Instance(); bank && bank->State().Shown) {
    bank->CloseStore();
    return true;
  }
  if (ChangeMode* choice = ChangeMode::Instance(); choice && choice->GetView().IsOpen) {
    choice->Close(nullptr);
    return true;
  }
  if (TrophyPassControl* road = TrophyPassControl::Instance(); road && road->State().Shown) return road->Close(), true;
  if (SeasonPassControl* pass = SeasonPassControl::Instance(); pass && pass->State().Shown) return pass->Close(), true;
  if (BestiaryUIControl* bestiary = BestiaryUIControl::Instance(); bestiary && bestiary->State().Shown)
    return bestiary->Close(), true;
  if (CorvaniOfferPanel* offer = CorvaniOfferPanel::Instance(); offer && offer->State().Shown) {
    offer->HidePanel();
    return true;
  }
  if (CashRally::CashRallyManager* rally = CashRally::CashRallyManager::Instance(); rally && rally->State().Shown) {
    rally->ClosePanel();
    return true;
  }
  return false;
}

// ---- Session -----------------------------------------------------------------------------------

TutorialSession::TutorialSession(std::ostream& out, std::string playerName) : _out(out), _name(std::move(playerName)) {
  // The factory serves menus built from now on; a menu that already stands is converted in
  // EnterMenu.
  MenuTutorial::MakeMenu = [] { return std::make_unique<ScriptedTutorialMenu>(); };
}

TutorialSession::~TutorialSession() {
  LeaveMenu();
  // The factory is one static shared by all sessions, so a second session alive at the same time
  // would lose its own here too.
  MenuTutorial::MakeMenu = nullptr;
}

void TutorialSession::EnterMenu() {
  // Cleared first, so a visit that ends without a play button does not report the button of the
  // visit before.
  _playButton = nullptr;
  _machine = TutorialStateMachine::Instance();
  if (!_machine) {
    _out << "menu visit: the menu has no tutorial\n";
    return;
  }
  // The cast gives null for a menu of another type, which is how a menu made without the session's
  // factory is recognised.
  _menu = dynamic_cast<ScriptedTutorialMenu*>(&_machine->Menu());
  if (!_menu) {
    // The menu was built before the session began: its tutorial takes the scripted menu now.
    auto menu = std::make_unique<ScriptedTutorialMenu>();
    // The raw pointer is taken before the move below; the state machine owns the menu afterwards
    // and _menu only borrows it.
    _menu = menu.get();
    engine::Transform* parent = _machine->GetTransform().GetParent();
    menu->FillTargets(*_machine->Masks, parent ? parent->GetGameObject() : _machine->GetGameObject());
    _machine->OwnMenu(std::move(menu));
  }
  PrintVisitHead();
}

void TutorialSession::PrintVisitHead() {
  // The gate is read once, so the chosen step and the dimming step on this line come from the same
  // values.
  TutorialStateMachine::Gate g = _machine->ReadGate();
  _out << "menu visit: progress " << g.Progress << ", M " << g.Matches << ", T " << g.Trophies << ", step "
       << StepName(static_cast<int>(TutorialStateMachine::ChooseStep(g))) << ", dimmed ";
  const Enums::TutorialStates dimmed = TutorialStateMachine::DimmingStep(g);
  if (dimmed == Enums::TutorialStates::None)
    _out << "nothing";
  else
    _out << "by the " << StepName(static_cast<int>(dimmed)) << " step";
  // What the screen shows of it.
  std::string parts;
  for (const TutorialStateMachine::DimmedPart& p : _machine->DimmedParts()) {
    parts += (parts.empty() ? "" : ", ") + p.Name;
    // Alpha is rounded to a whole percent: 0.496 gives 49.6 + 0.5 = 50.1, cut to 50, and a part
    // that takes no press then prints "at 50% locked".
    if (!p.Shown)
      parts += " hidden";
    else
      parts +=
          " at " + std::to_string(static_cast<int>(p.Alpha * 100 + 0.5f)) + "%" + (p.Interactable ? "" : " locked");
  }
  _out << " (" << (parts.empty() ? "nothing dimmed on screen" : parts) << ")\n";
}

int TutorialSession::PiggySpins() const {
  CloudSaveController* hub = CloudSaveController::Instance();
  // -1 stands for a bank record that is not there, so it cannot be mistaken for zero spins.
  return hub && hub->BankDataController ? hub->BankDataController->BankData.Data.PiggyWheel : -1;
}

// Counts the rows in the local service's own database file rather than in the client's records,
// which shows what the service really booked. -1 means there is no local service or the query gave
// no row.
int TutorialSession::PiggyLedgerRows() const {
  cloud::LocalCloudService* service = cloud::CloudServices::LocalService();
  if (!service) return -1;
  cloud::CloudDatabase db;
  db.Open(service->Options().DataDirectory / cloud::LocalCloudService::DatabaseFileName);
  auto st = db.Prepare("SELECT COUNT(*) FROM ledger WHERE balance = ?1");
  st.Bind(1, std::string(GromvarConstants::CloudDataConstants::CS_PlayerBankData) + ".PiggyWheel");
  return st.Step() ? static_cast<int>(st.Int(0)) : -1;
}

// False comes only from the 30-second stall. A missing tutorial, an idle menu, a highlighted play
// button and a used-up time limit all return true.
bool TutorialSession::PlayVisit(double maxGameSeconds) {
  if (!_machine || !_menu) return true;
  const double start = engine::Time::GameTime();
  // Two clocks run here. lastChange paces the player and moves with every press, even a refused
  // one; lastProgress feeds the stall check and moves only when something worked or the screen
  // line changed. A button that keeps refusing is therefore pressed about every 2 s and still ends
  // in a stall after 30 s.
  double lastProgress = start, lastChange = start;
  std::string lastLine;
  bool piggySeen = false;
  const int progressBefore = TutorialStateMachine::Basic() ? TutorialStateMachine::Basic()->GetTutorialState() : -1;
  const int spinsBefore = PiggySpins(), ledgerBefore = PiggyLedgerRows();
  const engine::RectTransform* play = _machine->Masks->FirstGameStateMask.Get();
  TutorialMaskController::View pressedAt;
  bool pressed = false;
  while (engine::Time::GameTime() - start < maxGameSeconds) {
    engine::Engine::Step(engine::Time::FrameStep());
    // Cloud answers come from worker threads: let them land between frames.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    const double now = engine::Time::GameTime();
    const auto& mask = _machine->Masks->State();
    const auto& box = _machine->DialogBoxController->State();
    TutorialBaseState* current = _machine->CurrentState();
    // The piggy step is read from its own state, not from CurrentState(), and takes precedence in
    // the printed line. From sub-step 5 on it no longer counts as running, so it stops holding the
    // visit open.
    const bool piggy = _machine->PiggyBankState->IsActive() && _machine->PiggyBankState->SubStep() < 5;
    if (piggy && !piggySeen) {
      piggySeen = true;
      _out << "  piggy step: spins before " << spinsBefore << ", piggy-wheel ledger rows " << ledgerBefore << "\n";
    }
    const TutorialBaseState* shown = piggy ? _machine->PiggyBankState.get() : current;
    // This text doubles as the fingerprint of the screen: comparing it with the last one detects a
    // change of step, sub-step, highlight or box.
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
    // The screen must stay unchanged for 0.3 game seconds before the player acts: after a change
    // at 5.0 nothing is pressed before 5.3. Frames keep running meanwhile.
    if (now - lastChange < 0.3) continue;
    // Act only on what the screen shows.
    if (_machine->NameEntry->State().Shown && !_named) {
      // Set for the whole session, so the name is typed once even if the entry shows again on a
      // later visit.
      _named = true;
      _out << "  types the name \"" << _name << "\" and saves\n";
      _machine->NameEntry->Type(_name);
      _machine->NameEntry->PressSave();
      lastProgress = now;
      continue;
    }
    engine::RectTransform* target = _machine->Masks->HighlightedTarget();
    if (mask.OverlayShown && target &&
        (target == play || IsEventCardPlay(*target) || target == _menu->CashRallyFirstTaskMask())) {
      // The match is the session's: it presses play and plays it.
      _out << "  goes to press " << mask.Target << "\n";
      // Null when the target carries no GromButton; the visit still ends here, and
      // NewPlayerTutorial then starts the match without a card.
      _playButton = target->GetGameObject().GetComponent<GromButton>();
      break;
    }
    // A highlight pressed before and still shown 2 s later is pressed again, as a player would.
    if (mask.OverlayShown && target && (!pressed || !(pressedAt == mask) || now - lastChange > 2.0)) {
      pressed = true;
      pressedAt = mask;
      // Copied before the press, so the printed line names what was pressed even if the press
      // moves the highlight.
      const std::string name = mask.Target;
      const bool took = _menu->Press(*target);
      _out << "  presses " << name << (took ? "" : " (nothing happens)") << "\n";
      if (took) lastProgress = now;
      lastChange = now;
      continue;
    }
    if (box.Shown && !mask.OverlayShown) {
      // Lifting a finger does not count as progress, so a box that never reacts still runs into
      // the stall. Resetting lastChange also keeps the panel check below from closing a panel
      // while the box is up.
      engine::FingerGestures::OnFingerUp().Raise(engine::Touch{});
      lastChange = now;
    }
    // A panel left open with nothing to press is closed after a moment's look.
    if (!mask.OverlayShown && now - lastChange > 2.0 && _menu->CloseOpenPanel()) {
      _out << "  closes the open panel\n";
      lastProgress = now;
      lastChange = now;
      continue;
    }
    // Nothing left to do here: no step runs, or the running one stored its flag and shows nothing.
    BasicCloudSaveDataController* basic = TutorialStateMachine::Basic();
    // Progress is compared with its value at the start of the visit, so a step that has stored its
    // flag counts as finished even while it is still the current one.
    const bool advanced = basic && basic->GetTutorialState() > progressBefore;
    const bool idle = !_menu->AnyPanelOpen() && (!current || current == _machine->NoneState.get() ||
                                                 !current->IsActive() || (advanced && !mask.OverlayShown));
    // The extra second without progress gives a following step time to appear before the visit is
    // ended.
    if (idle && !piggy && !box.Shown && now - lastProgress > 1.0) break;
    if (now - lastProgress > 30.0) {
      StalledStep = StepName(static_cast<int>(shown ? shown->CurrentState : Enums::TutorialStates::None));
      _out << "  stalled: " << StalledStep << " (nothing highlighted or pending for 30 s)\n";
      return false;
    }
  }
  if (piggySeen) {
    // Pending saves are waited for first, as the ledger is read from the service's file and would
    // otherwise miss a spin still on its way.
    GameApp::Pump([] { return CloudSaveController::Instance()->PendingSaveCount() == 0; }, 10);
    _out << "  piggy step: spins after " << PiggySpins() << ", piggy-wheel ledger rows " << PiggyLedgerRows() << "\n";
  }
  PrintFlags();
  return true;
}

void TutorialSession::PrintFlags() {
  // The flags are loaded back from the service, so the client's unsent saves have to go out before
  // the read.
  GameApp::Pump([] { return CloudSaveController::Instance()->PendingSaveCount() == 0; }, 10);
  auto read = cloud::CloudSave::Load({GromvarConstants::CloudDataConstants::CS_PlayerBasicData});
  GameApp::Pump([&] { return read.IsDone(); }, 10);
  const auto& r = read.Result();
  auto it = r.Data.find(GromvarConstants::CloudDataConstants::CS_PlayerBasicData);
  if (!r.Ok || it == r.Data.end()) {
    _out << "  flags: not read back (" << r.Error << ")\n";
    return;
  }
  // Text that does not parse becomes an empty object and prints "none" with an empty name.
  engine::Json basic = engine::json::Parse(it->second).value_or(engine::Json::object());
  _out << "  flags read back: "
       << (basic.contains("TutorialProgressData") ? basic["TutorialProgressData"].dump() : "none") << ", name "
       << basic.value("PlayerName", std::string()) << "\n";
}

// _playButton is kept on purpose: NewPlayerTutorial reads it after this call. Running it again
// from the destructor changes nothing.
void TutorialSession::LeaveMenu() {
  _machine = nullptr;
  _menu = nullptr;
}

}  // namespace session

StepResult NewPlayerTutorial(AppSession& s) {
  if (!s.Options().NewPlayer) return StepResult::Skipped("not a new player");
  if (!s.Options().Play) return StepResult::Skipped("--no-play");
  // Printed as it happens, in order with the menu's own lines.
  session::TutorialSession visit(std::cout, "Rookie");
  for (;;) {
    if (!AppSession::MenuSettled()) return StepResult::Stalled("the main menu is not up");
    visit.EnterMenu();
    const bool ran = visit.PlayVisit();
    visit.LeaveMenu();
    if (!ran) return StepResult::Stalled("the menu tutorial's " + visit.StalledStep + " step");
    // The check sits between visit and match, so the last match is followed by one more visit.
    // With Matches at 2 and a count going 0, 1, 2 there are three visits and two matches.
    if (s.MatchesPlayed >= s.Options().Matches) break;
    // The home page's play button is the session's own; an event card's is pressed instead of it.
    MainMenuUIManager* menu = MainMenuUIManager::Instance();
    // Null selects the menu's own play button in PlayMatch. That covers the home button, a visit
    // that ended without any button, and a menu that has no manager.
    GromButton* card = menu && visit.PlayButton() != menu->PlayButton() ? visit.PlayButton() : nullptr;
    StepResult match = MenuSteps::PlayMatch(s, card);
    // Any outcome other than Done, a skipped match included, ends the step and is passed on
    // unchanged.
    if (match.Outcome != StepResult::Kind::Done) return match;
  }
  BasicCloudSaveDataController* basic = TutorialStateMachine::Basic();
  std::printf("Menu tutorial: progress %d after %d matches\n", basic ? basic->GetTutorialState() : -1, s.MatchesPlayed);
  return StepResult::Done();
}
