/*
 * Ties the tutorial's machine to the live menu. Attach creates the machine, picks the menu object,
 * lets it fill the mask targets, fills the dimming lists and then hands the menu over. From then
 * on the machine's commands and queries look the panels up through their singletons at the moment
 * of the call, so no panel pointer is kept between steps. A missing panel ends in a logged
 * warning, a null rectangle or a plain no.
 */
#include "frontend/tutorial/MenuTutorial.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "common/GameDataManager.h"
#include "frontend/BottomBarControl.h"
#include "frontend/ChangeMode.h"
#include "frontend/EventsPanelController.h"
#include "frontend/GromButton.h"
#include "frontend/HeroPanelController.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/OnboardingController.h"
#include "frontend/tutorial/TutorialOverlays.h"
#include "frontend/tutorial/TutorialStateMachine.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "progression/BestiaryUIControl.h"
#include "progression/PiggyBankManager.h"
#include "progression/PiggyWheel.h"
#include "progression/SeasonPassControl.h"
#include "progression/TrophyPassControl.h"
#include "wallet/CashRallyManager.h"
#include "wallet/CorvaniOfferPanel.h"

namespace {

// Null passes through here and through RectOf, so the nested calls in FillTargets need no checks
// of their own: a missing manager simply gives an empty target.
engine::GameObject* ObjectOf(engine::Component* c) { return c ? &c->GetGameObject() : nullptr; }

// The path may go down several levels, as "Pages/HomePage" does; a null parent counts as not
// found.
engine::GameObject* Found(engine::Transform* parent, const char* path) {
  engine::Transform* t = parent ? parent->Find(path) : nullptr;
  return t ? &t->GetGameObject() : nullptr;
}

// The home page's button of a name; made, with `press`, when the page has none.
GromButton* HomeButton(engine::GameObject& home, const char* name, engine::Subscriptions& subs,
                       std::function<void(GromButton*)> press) {
  // A button the page already has is returned untouched: `press` is not subscribed to it, so its
  // own handlers stay the only ones. An object of that name without a GromButton does not count as
  // found.
  if (engine::GameObject* found = Found(&home.GetTransform(), name))
    if (auto* button = found->GetComponent<GromButton>()) return button;
  engine::GameObject* object = engine::GameObject::Create(name, &home.GetTransform());
  object->AddComponent<engine::RectTransform>();
  auto* button = object->AddComponent<GromButton>();
  button->ClickSound = Enums::MainMenuSoundTypes::SectionSelect;
  // The subscription goes into the caller's list, so the handler lives no longer than that list
  // does.
  subs += button->OnClick.Subscribe(button, [button, press = std::move(press)] { press(button); });
  return button;
}

}  // namespace

engine::RectTransform* MenuTutorial::RectOf(engine::GameObject* object) {
  if (!object) return nullptr;
  if (auto* rect = object->GetComponent<engine::RectTransform>()) return rect;
  // Asking for a rectangle can therefore change the object, even from const queries such as
  // HeroCard.
  return object->AddComponent<engine::RectTransform>();
}

TutorialStateMachine* MenuTutorial::Attach(engine::GameObject& menuRoot) {
  TutorialStateMachine* machine = TutorialStateMachine::Create(menuRoot.GetTransform());
  // A MakeMenu that returns null is treated like an empty one: the plain menu is used.
  std::unique_ptr<MenuTutorial> menu = MakeMenu ? MakeMenu() : nullptr;
  if (!menu) menu = std::make_unique<MenuTutorial>();
  // The targets must be filled before OwnMenu, because the move leaves `menu` null.
  menu->FillTargets(*machine->Masks, menuRoot);
  FillDimmingLists(*machine, menuRoot);
  machine->OwnMenu(std::move(menu));
  auto* onboarding = engine::GameObject::Create("OnboardingController", &menuRoot.GetTransform())
                         ->AddComponent<OnboardingController>();
  onboarding->Machine = machine;
  return machine;
}

void MenuTutorial::FillTargets(TutorialMaskController& m, engine::GameObject& menuRoot) {
  BottomBarControl* bar = BottomBarControl::Instance();
  MainMenuUIManager* ui = MainMenuUIManager::Instance();
  HeroPanelController* hero = HeroPanelController::Instance();
  m.FirstGameStateMask = RectOf(ObjectOf(ui ? ui->PlayButton() : nullptr));
  if (bar) {
    // These targets go by position in the bar, so 1 and 3 have to change with it if its buttons
    // are reordered.
    m.SelectHeroBottomBarMask = bar->GetButtonTransform(1);
    m.SelectEventBottomBarMask = bar->GetButtonTransform(3);
  }
  if (hero) {
    m.UpgradeHeroStateMask = RectOf(ObjectOf(hero->GetParts().Upgrade));
    m.SelectHunterButtonMask = RectOf(ObjectOf(hero->GetParts().Select));
  }
  engine::GameObject* home = Found(&menuRoot.GetTransform(), "Pages/HomePage");
  // Without a home page everything below is skipped, the creation of the piggy bank included; the
  // targets set above stay valid.
  if (!home) return;
  // The mode choice opens by its name from the home page's button.
  GromButton* changeMode = HomeButton(*home, "ChangeModeButton", _presses,
                                      [](GromButton* button) { button->OpenPanel(ChangeMode::UIStateName); });
  m.SelectModeMask = RectOf(&changeMode->GetGameObject());
  // The piggy bank: its home-page button, the panel's wheel button (the offer of another spin) and
  // the wheel's spin button.
  PiggyBankManager* piggy =
      PiggyBankManager::Instance() ? PiggyBankManager::Instance() : PiggyBankManager::Create(&home->GetTransform());
  // The handler looks the bank up on each press instead of capturing `piggy`, so it does not
  // depend on the bank found or made here still being there.
  GromButton* piggyButton = HomeButton(*home, "PiggyBankButton", _presses, [](GromButton*) {
    if (PiggyBankManager* bank = PiggyBankManager::Instance()) bank->DisplayPanel();
  });
  m.PiggyBankStateMask = RectOf(&piggyButton->GetGameObject());
  // Found by path: if the panel renames this child, the target becomes null without any message,
  // and ActivateMask ignores a null target.
  m.PiggyBankOfferMask = RectOf(Found(&piggy->GetTransform(), "Content/PiggyWheelButton"));
  if (PiggyWheel* wheel = piggy->Wheel()) m.PiggyBankSpinMask = RectOf(Found(&wheel->GetTransform(), "Content/Spin"));
  // The rewards entries the menu builds with their panels; the co-op pre-info points at the road too.
  if (engine::GameObject* road = Found(&home->GetTransform(), "TrophyRoadButton")) {
    m.TrophyStateMask = RectOf(road);
    m.TrophyRoadMask = RectOf(road);
  }
  if (engine::GameObject* bestiary = Found(&home->GetTransform(), "BestiaryButton"))
    m.BeastiaryStateMask = RectOf(bestiary);
  if (engine::GameObject* pass = Found(&home->GetTransform(), "SeasonPassButton"))
    m.SeasonPassStateButtonMask = RectOf(pass);
}

void MenuTutorial::DisplayCashRallyPanel(bool tutorialFirstTask) {
  CashRally::CashRallyManager* rally = CashRally::CashRallyManager::Instance();
  if (!rally) return Missing("cash-rally panel");
  rally->DisplayPanel();
  // The go button is made once. While _goButton is set, later calls only display the panel, so the
  // card does not collect several buttons or handlers.
  if (!tutorialFirstTask || _goButton) return;
  engine::GameObject* first = rally->FirstTask();
  // With no first card the panel is still open, but CashRallyFirstTaskMask has nothing to return
  // and gives null.
  if (!first) return;
  // The first card's go: the rally hears it, then the play flow starts the match.
  engine::GameObject* object = engine::GameObject::Create("GoButton", &first->GetTransform());
  object->AddComponent<engine::RectTransform>();
  auto* go = object->AddComponent<GromButton>();
  go->ClickSound = Enums::MainMenuSoundTypes::PlayButton;
  _presses += go->OnClick.Subscribe(go, [go] {
    if (CashRally::CashRallyManager* rally = CashRally::CashRallyManager::Instance()) rally->GoButtonPressed();
    go->PlayButtonPressed();
  });
  _goButton = object;
}

engine::RectTransform* MenuTutorial::CashRallyFirstTaskMask() const {
  return _goButton ? _goButton->GetComponent<engine::RectTransform>() : nullptr;
}

void MenuTutorial::DisplayCorvaniOfferPanel() {
  if (CorvaniOfferPanel* offer = CorvaniOfferPanel::Instance()) return offer->DisplayPanel();
  Missing("exchange offer panel");
}

void MenuTutorial::ScrollBestiaryToClaimable() {
  if (BestiaryUIControl* bestiary = BestiaryUIControl::Instance()) return bestiary->ScrollToReadyToClaimReward();
  Missing("bestiary panel");
}

void MenuTutorial::FillDimmingLists(TutorialStateMachine& machine, engine::GameObject& menuRoot) {
  engine::GameObject* home = Found(&menuRoot.GetTransform(), "Pages/HomePage");
  if (!home) return;
  // Turns names into the entries that exist and gives each a CanvasGroup if it has none. A name
  // the page lacks is left out, so a list can be shorter than its names: with no quests entry, the
  // first list holds four of its five.
  const auto list = [home](std::initializer_list<const char*> names) {
    std::vector<engine::Ref<engine::GameObject>> out;
    for (const char* name : names)
      if (engine::GameObject* entry = Found(&home->GetTransform(), name)) {
        if (!entry->GetComponent<engine::CanvasGroup>()) entry->AddComponent<engine::CanvasGroup>();
        out.emplace_back(entry);
      }
    return out;
  };
  // The first match asks for the play button alone; the bestiary and the trophy road leave their
  // own entry bright.
  machine.FirstGameStateDisableUIs =
      list({"TrophyRoadButton", "SeasonPassButton", "QuestsButton", "BestiaryButton", "ChangeModeButton"});
  machine.FeastiaryStateDisableUIs = list({"TrophyRoadButton", "SeasonPassButton", "QuestsButton", "ChangeModeButton"});
  machine.TrophyStateDisableUIs = list({"SeasonPassButton", "QuestsButton", "BestiaryButton", "ChangeModeButton"});
  // Read after the lists are built, because building them is what gives this button its
  // CanvasGroup; earlier, GetComponent could return null.
  if (engine::GameObject* pass = Found(&home->GetTransform(), "SeasonPassButton"))
    machine.SeasonPassButton = pass->GetComponent<engine::CanvasGroup>();
}

void MenuTutorial::CloseTrophyRoad() {
  if (TrophyPassControl* road = TrophyPassControl::Instance()) return road->Close();
  Missing("trophy road");
}

void MenuTutorial::CloseSeasonPass() {
  if (SeasonPassControl* pass = SeasonPassControl::Instance()) return pass->Close();
  Missing("season pass");
}

void MenuTutorial::SeasonPassTutorialStart() {
  if (SeasonPassControl* pass = SeasonPassControl::Instance()) return pass->TutorialStart();
  Missing("season pass");
}

int MenuTutorial::SeasonPassClaimNotifCount() const {
  // Counted from the records as they are now, whether the panel has been drawn or not.
  return SeasonPassControl::Compose(SeasonPassControl::Read(), {}, {}).ClaimNotifCount;
}

engine::RectTransform* MenuTutorial::TrophyRoadTutorialReward() const {
  TrophyPassControl* road = TrophyPassControl::Instance();
  return road ? road->GetTutorialRewardTransform() : nullptr;
}

engine::RectTransform* MenuTutorial::SeasonPassTutorialReward() const {
  SeasonPassControl* pass = SeasonPassControl::Instance();
  return pass ? pass->GetTutorialRewardTransform() : nullptr;
}

void MenuTutorial::ClosePiggyStore() {
  // No warning here, unlike the other commands: without a bank there is no store to close.
  if (PiggyBankManager* bank = PiggyBankManager::Instance()) bank->CloseStore();
}

void MenuTutorial::StartPiggyWheel() {
  PiggyBankManager* bank = PiggyBankManager::Instance();
  // A bank that has no wheel is reported in the same way as no bank at all.
  if (!bank || !bank->Wheel()) return Missing("piggy wheel");
  bank->Wheel()->StartWheel();
}

bool MenuTutorial::EventsPanelHasTutorialButton(Enums::GameMode mode) const {
  EventsPanelController* events = EventsPanelController::Instance();
  if (!events) return false;
  // This answers from the View's cards, while EventsPanelTutorialButton asks the panel for the
  // object itself, so a caller still has to allow for a null rectangle after a yes.
  for (const EventsButton::View& card : events->GetView().Cards)
    if (card.Mode == mode) return true;
  return false;
}

engine::RectTransform* MenuTutorial::EventsPanelTutorialButton(Enums::GameMode mode) const {
  EventsPanelController* events = EventsPanelController::Instance();
  return events ? events->GetTutorialButton(mode) : nullptr;
}

bool MenuTutorial::ChangeModeHasTutorialButton(Enums::GameMode mode) const {
  // Asks for the rectangle itself, so a yes means that the same lookup has just given a target.
  return ChangeModeTutorialButton(mode) != nullptr;
}

engine::RectTransform* MenuTutorial::ChangeModeTutorialButton(Enums::GameMode mode) const {
  ChangeMode* choice = ChangeMode::Instance();
  if (!choice) return nullptr;
  const auto& buttons = choice->GetView().Buttons;
  // The place in the View is used as the button's index, so both must keep the same order: a mode
  // found third has i = 2 and takes ModeButton(2). The first match wins.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].Mode == mode) return RectOf(ObjectOf(choice->ModeButton(static_cast<int>(i))));
  return nullptr;
}

engine::RectTransform* MenuTutorial::HeroCard(int heroId) const {
  HeroPanelController* hero = HeroPanelController::Instance();
  GameDataManager* catalogue = GameDataManager::Instance();
  if (!hero || !catalogue) return nullptr;
  const auto& heroes = catalogue->CharacterDatas();
  // The catalogue keeps ids as text, so the number is converted and must match exactly: 7 finds
  // "7" but not "07". The place in the catalogue then serves as the entry's index, which ties the
  // hero page to the catalogue's order; sorting only one of them would point the mask at the wrong
  // hero.
  for (size_t i = 0; i < heroes.size(); ++i)
    if (heroes[i].CharacterID == std::to_string(heroId))
      return RectOf(ObjectOf(hero->EntryButton(static_cast<int>(i))));
  return nullptr;
}
