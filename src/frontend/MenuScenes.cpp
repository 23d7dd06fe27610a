/*
 * Builds the main menu's object tree in code and wires its controllers. Register hands the scene
 * manager a builder for "MainMenu"; BuildMainMenu makes the pages and the tab bar first, then the
 * home page's parts and the panels over the pages. Helpers typically collect the objects they
 * create in a Parts struct and pass it to a controller's Wire. Links between panels go through
 * MainMenuUIManager, which maps state names to openers, binds buttons to those names and keeps
 * subscriptions alive. The tutorial is attached last, once the rest of the menu stands.
 */
#include "frontend/MenuScenes.h"

#include <string>
#include <utility>
#include <vector>

#include "frontend/BankDataText.h"
#include "frontend/BottomBarControl.h"
#include "frontend/BottomBarTab.h"
#include "frontend/BuildDisplayer.h"
#include "frontend/ChangeMode.h"
#include "frontend/EventsPanelController.h"
#include "frontend/GromButton.h"
#include "frontend/HeroPanelController.h"
#include "frontend/HomePanelController.h"
#include "frontend/InternetConnectionManager.h"
#include "frontend/LeaderboardManager.h"
#include "frontend/LeaderboardNotif.h"
#include "frontend/LeaderboardScoreFlow.h"
#include "frontend/MainMenuCharacterRotator.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/Profile.h"
#include "frontend/RateUs.h"
#include "frontend/Settings.h"
#include "frontend/TextureMove.h"
#include "frontend/TrophyLeaderboardPanelController.h"
#include "frontend/tutorial/MenuTutorial.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "progression/BestiaryUIControl.h"
#include "progression/GameEnergyController.h"
#include "progression/GromWheelProgress.h"
#include "progression/PiggyBankManager.h"
#include "progression/ProgressionFlow.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardManager.h"
#include "progression/SPQuestControl.h"
#include "progression/SeasonPassControl.h"
#include "progression/SeasonPassOffers.h"
#include "progression/TrophyPassControl.h"
#include "records/PlayerStatsController.h"
#include "shop/ShopPanel.h"
#include "wallet/CashRallyManager.h"
#include "wallet/CorvaniOfferPanel.h"
#include "wallet/MicroTaskController.h"
#include "wallet/MicroTaskTimeController.h"
#include "wallet/WalletPanelRequests.h"

namespace {

// The position is the tab index: Shop 0, Hero 1, Home 2, Events 3, Wallet 4. BuildMainMenu picks
// the Shop, Hero and Events pages by the literals 0, 1 and 3 and Home by HomeIndex, so a change of
// order here has to be carried over to those. The names also become the tabs' visible labels.
const char* const kTabNames[BottomBarControl::TabCount] = {"Shop", "Hero", "Home", "Events", "Wallet"};

// The parent is dereferenced at once, so it must not be null. Other helpers here create their
// objects through this one and share that rule.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
  return engine::GameObject::Create(name, &parent->GetTransform());
}

// Sets the click sound but leaves effects and haptics at the button's defaults. The tabs and the
// play button need their own, so BuildMainMenu puts those together by hand.
GromButton* Button(engine::GameObject* parent, const std::string& name, Enums::MainMenuSoundTypes sound) {
  engine::GameObject* object = Child(parent, name);
  object->AddComponent<engine::Image>();
  auto* button = object->AddComponent<GromButton>();
  button->ClickSound = sound;
  return button;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name) {
  return Child(parent, name)->AddComponent<engine::Text>();
}

void BuildHeroPage(engine::GameObject* page) {
  HeroPanelController::Parts parts;
  parts.List = Child(page, "HeroList");
  parts.HunterCount = Label(page, "HunterCount");
  parts.Name = Label(page, "CharacterName");
  parts.Level = Label(page, "CharacterLevel");
  parts.Health = Label(page, "CharacterHealth");
  parts.Attack = Label(page, "CharacterAttack");
  parts.AttackRangeType = Label(page, "AttackRangeType");
  parts.AttackStyle = Label(page, "AttackStyle");
  // The upgrade button and its gold label are children of this object, so hiding it hides both in
  // one step.
  parts.UpgradeBack = Child(page, "UpgradeBack");
  parts.Upgrade = Button(parts.UpgradeBack, "UpgradeButton", Enums::MainMenuSoundTypes::None);
  parts.UpgradeGold = Label(parts.UpgradeBack, "UpgradeGold");
  parts.Select = Button(page, "SelectButton", Enums::MainMenuSoundTypes::CaharacterSelect);
  parts.Try = Button(page, "TryButton", Enums::MainMenuSoundTypes::PlayButton);
  page->AddComponent<HeroPanelController>()->Wire(parts);
}

void BuildProfile(engine::GameObject* top) {
  Child(top, "PlayerStatsController")->AddComponent<PlayerStatsController>();
  Profile::Parts parts;
  parts.Panel = Child(top, "ProfilePanel");
  engine::GameObject* frame = Child(parts.Panel, "Frame");
  // The name field, close button and figures sit under the frame, so moving or scaling this
  // transform carries them along while the panel object itself stays as it is.
  parts.Animated = &frame->GetTransform();
  parts.NameInput = Child(frame, "PlayerNameInput")->AddComponent<engine::InputField>();
  parts.Close = Button(frame, "CloseButton", Enums::MainMenuSoundTypes::CancelButton);
  parts.HighestTrophy = Label(frame, "HighestTrophy");
  parts.UnlockedHunters = Label(frame, "UnlockedHunters");
  parts.CoopPlayed = Label(frame, "CoopPlayed");
  parts.FirstPlaceHunt = Label(frame, "FirstPlaceHunt");
  parts.TotalPlayTime = Label(frame, "TotalPlayTime");
  parts.MostPlayedCharacter = Label(frame, "MostPlayedCharacter");
  top->AddComponent<Profile>()->Wire(parts);
}

void BuildModeChoice(engine::GameObject* top, engine::GameObject* homePage) {
  ChangeMode::Parts parts;
  parts.Panel = Child(top, "ChangeModePanel");
  parts.ButtonParent = Child(parts.Panel, "Modes");
  // This label belongs to the home page, not to the panel, so the mode's name can stay in view
  // while the choice is closed.
  parts.ModeName = Label(homePage, "ModeName");
  top->AddComponent<ChangeMode>()->Wire(parts);
}

void BuildSettings(engine::GameObject* top) {
  Settings::Parts parts;
  parts.Panel = Child(top, "SettingsPanel");
  // The loop below runs over SwitchButtons, not over this list, so the list needs a name for each
  // entry there, in the same order. Index 0 gives the object "MusicSwitch".
  const char* switches[] = {"Music", "Effects", "Vibration", "BatterySaving"};
  for (size_t i = 0; i < parts.SwitchButtons.size(); ++i)
    parts.SwitchButtons[i] = Button(parts.Panel, std::string(switches[i]) + "Switch", Enums::MainMenuSoundTypes::None);
  for (size_t i = 0; i < parts.LanguageButtons.size(); ++i)
    parts.LanguageButtons[i] =
        Button(parts.Panel, "Language/" + std::to_string(i), Enums::MainMenuSoundTypes::SectionSelect);
  parts.Rate = Button(parts.Panel, "RateButton", Enums::MainMenuSoundTypes::None);
  parts.Support = Button(parts.Panel, "SupportButton", Enums::MainMenuSoundTypes::None);
  parts.Home = Button(parts.Panel, "HomeButton", Enums::MainMenuSoundTypes::CancelButton);
  top->AddComponent<Settings>()->Wire(parts);
}

void BuildRateUs(engine::GameObject* top) {
  RateUs::Parts parts;
  parts.Panel = Child(top, "RateUsPanel");
  engine::GameObject* frame = Child(parts.Panel, "Frame");
  parts.Animated = &frame->GetTransform();
  for (size_t k = 0; k < parts.Stars.size(); ++k) {
    parts.Stars[k] = Button(frame, "Star/" + std::to_string(k), Enums::MainMenuSoundTypes::SectionSelect);
    // The lit image is a child of its own star and shares its index: for k = 0, "Star/0" holds the
    // "Lit" image kept in StarImages[0]. Numbering starts at 0, so the first star is not "Star/1".
    parts.StarImages[k] = Child(&parts.Stars[k]->GetGameObject(), "Lit")->AddComponent<engine::Image>();
  }
  parts.Rate = Button(frame, "RateButton", Enums::MainMenuSoundTypes::ClaimReward);
  top->AddComponent<RateUs>()->Wire(parts);
}

void BuildLeaderboard(engine::GameObject* top) {
  LeaderboardManager::Parts parts;
  parts.Panel = Child(top, "LeaderboardPanel");
  // The views are named by position, while their contents are picked below by BandsPanel,
  // HeroesPanel and ListPanel. This order has to agree with those constants, or a view's name
  // would not fit what it holds.
  const char* views[] = {"SeasonalRewards", "Heroes", "Ranking"};
  for (size_t k = 0; k < parts.Panels.size(); ++k) parts.Panels[k] = Child(parts.Panel, views[k]);
  parts.BandContent = Child(parts.Panels[LeaderboardManager::BandsPanel], "Content");
  parts.HeroContent = Child(parts.Panels[LeaderboardManager::HeroesPanel], "Content");
  parts.ListContent = Child(parts.Panels[LeaderboardManager::ListPanel], "Content");
  const char* tabs[] = {"SeasonTab", "AllTimeTab", "CashTab"};
  for (size_t i = 0; i < parts.Tabs.size(); ++i)
    parts.Tabs[i] = Button(parts.Panel, tabs[i], Enums::MainMenuSoundTypes::SectionSelect);
  parts.ChangeButton = Button(parts.Panel, "ChangeButton", Enums::MainMenuSoundTypes::SectionSelect);
  parts.ChangeButtonText = Label(&parts.ChangeButton->GetGameObject(), "Text");
  parts.ChangeButtonIcon = Child(&parts.ChangeButton->GetGameObject(), "Icon")->AddComponent<engine::Image>();
  parts.BackButton = Button(parts.Panel, "BackButton", Enums::MainMenuSoundTypes::CancelButton);
  parts.CloseButton = Button(parts.Panel, "CloseButton", Enums::MainMenuSoundTypes::CancelButton);
  parts.SelectedHeroInfo = Child(parts.Panel, "SelectedHero");
  parts.SelectedHeroIcon = Child(parts.SelectedHeroInfo, "Icon")->AddComponent<engine::Image>();
  engine::GameObject* ranking = parts.Panels[LeaderboardManager::ListPanel];
  LeaderboardNotif::Parts notices;
  notices.Upper = Button(ranking, "UpperOwnRowNotice", Enums::MainMenuSoundTypes::SectionSelect);
  notices.Lower = Button(ranking, "LowerOwnRowNotice", Enums::MainMenuSoundTypes::SectionSelect);
  // The notices and their component sit on the ranking view, so they are hidden with it when
  // another view is shown.
  parts.Notices = ranking->AddComponent<LeaderboardNotif>();
  // Wired before the manager receives it through Parts, so the manager gets a component that
  // already has its buttons.
  parts.Notices->Wire(notices);
  top->AddComponent<LeaderboardManager>()->Wire(parts);
  engine::GameObject* trophies = Child(top, "TrophyLeaderboardPanel");
  trophies->AddComponent<TrophyLeaderboardPanelController>()->Wire(Child(trophies, "Content"));
  // Needs no wiring to the manager created above: it asks for LeaderboardManager::Instance() when
  // the score posts have been answered.
  top->AddComponent<LeaderboardScoreFlow>();
}

// The rewards panels over the pages, hidden until the home page's entries open them; the season-end
// pop-up waits there for the season change that offers it.
void BuildRewardPanels(MainMenuUIManager* menu, engine::GameObject* top, engine::GameObject* homePage) {
  ProgressionFlow::Ensure();
  RewardManager::Ensure();
  SeasonPassControl::Create(top->GetTransform());
  SPQuestControl::Create(top->GetTransform());
  TrophyPassControl::Create(top->GetTransform());
  BestiaryUIControl::Create(top->GetTransform());
  SeasonPassOffers::Create(top->GetTransform());
  // The panels' opening and closing set the menu's state, which the frame follows.
  menu->Keep(ProgressionRequests::OnMenuStateRequested.Subscribe(
      menu, [menu](Enums::UIState state) { menu->SetUIState(state); }));
  // The key comes from EnumToString here and in the button table below, so both sides keep
  // matching if an enum name changes. The opener just opens its panel; the menu's state follows
  // through the subscription above.
  menu->RegisterPanel(engine::EnumToString(Enums::UIState::SeasonPass), [](GromButton*) {
    if (SeasonPassControl* panel = SeasonPassControl::Instance()) panel->Open();
  });
  menu->RegisterPanel(engine::EnumToString(Enums::UIState::SPQuest), [](GromButton*) {
    if (SPQuestControl* panel = SPQuestControl::Instance()) panel->Open();
  });
  menu->RegisterPanel(engine::EnumToString(Enums::UIState::TrophyPass), [](GromButton*) {
    if (TrophyPassControl* panel = TrophyPassControl::Instance()) panel->Open();
  });
  menu->RegisterPanel(engine::EnumToString(Enums::UIState::Bestiary), [](GromButton*) {
    if (BestiaryUIControl* panel = BestiaryUIControl::Instance()) panel->Open();
  });
  // Pairs a home-page button with the state whose panel it opens; the two names may differ, as
  // with "TrophyRoadButton" and TrophyPass. Pressing "QuestsButton" looks up the SPQuest name in
  // the menu, finds the opener registered above and calls SPQuestControl's Open. A state without
  // an opener above would merely log that no panel opens.
  const std::pair<const char*, Enums::UIState> entries[] = {{"TrophyRoadButton", Enums::UIState::TrophyPass},
                                                            {"SeasonPassButton", Enums::UIState::SeasonPass},
                                                            {"QuestsButton", Enums::UIState::SPQuest},
                                                            {"BestiaryButton", Enums::UIState::Bestiary}};
  for (const auto& [name, state] : entries)
    menu->BindOpener(Button(homePage, name, Enums::MainMenuSoundTypes::SectionSelect), engine::EnumToString(state));
}

// The wallet's panels over the pages: the micro-task panel with its welcome-offer countdown (the
// "WelcomeOffer" routing opens it as sudden), the cash rally the home page opens, and the exchange
// offer pop-up, whose display rule runs once the records load with the menu up. A lost connection
// closes the micro-task panel; its first-match card plays as the play button does.
void BuildWalletPanels(MainMenuUIManager* menu, engine::GameObject* top, GromButton* playButton) {
  MicroTaskController* tasks = MicroTaskController::Create(top->GetTransform());
  // Parented to the task panel rather than to the top panels, so the countdown goes away with that
  // panel.
  MicroTaskTimeController::Create(tasks->GetTransform());
  menu->Keep(InternetConnectionManager::OnInternetConnectionStateChanged.Subscribe(tasks, [tasks](bool connected) {
    // Acts on the loss alone: when the connection returns nothing happens here, and the panel
    // stays closed until something opens it.
    if (!connected) tasks->CloseButtonPressed(false);
  }));
  // Goes straight to PlayGame, as the closing of the hero offer does in SetPlayButton, whereas a
  // press of the button itself runs PlayButtonPressed.
  menu->Keep(
      WalletPanelRequests::OnFirstMatchPlayRequested.Subscribe(playButton, [playButton] { playButton->PlayGame(); }));
  CashRally::CashRallyManager::Create(top->GetTransform());
  // Set before Create, so the panel already finds itself in the main menu while it is being built.
  CorvaniOfferPanel::InMainMenu = true;
  CorvaniOfferPanel::Create(top->GetTransform());
  menu->RegisterPanel(engine::EnumToString(Enums::UIState::WelcomeOffer), [](GromButton*) {
    if (MicroTaskController* panel = MicroTaskController::Instance()) panel->OpenPanel(true);
  });
}

}  // namespace

void MenuScenes::Register() {
  // Builds nothing, but gives the name a registered scene, so that it can be loaded like the
  // others.
  engine::SceneManager::RegisterScene("Initialize", [](const engine::Scene&) {});
  engine::SceneManager::RegisterScene("MainMenu", [](const engine::Scene&) { BuildMainMenu(); });
}

void MenuScenes::BuildMainMenu() {
  // The pages, the bar and the panels hang under this object, so destroying it takes the menu's
  // tree with it.
  engine::GameObject* root = engine::GameObject::Create("MainMenuUIManager");
  auto* menu = root->AddComponent<MainMenuUIManager>();
  // The moving stripes behind the pages.
  engine::GameObject* background = Child(root, "Background");
  background->AddComponent<engine::Image>()->GetMaterial().SetTexture(TextureMove::TextureProperty, "menu_stripes");
  background->AddComponent<TextureMove>()->Direction = {0.05f, 0};
  engine::GameObject* top = Child(root, "TopPanels");
  engine::GameObject* pages = Child(root, "Pages");
  engine::GameObject* heroModel = Child(root, "HomeHeroModel");
  // The same yaw as the rotator's starting view, so the Apply inside Wire leaves the model as set
  // here, at 0, 60, 0.
  heroModel->GetTransform().SetLocalEulerAngles({0, MainMenuCharacterRotator::StartYaw, 0});
  root->AddComponent<MainMenuCharacterRotator>()->Wire(heroModel);

  engine::GameObject* barObject = Child(root, "BottomBar");
  barObject->AddComponent<engine::CanvasGroup>();
  auto* bar = barObject->AddComponent<BottomBarControl>();
  engine::GameObject* barRoot = Child(barObject, "BarRoot");
  std::vector<BottomBarControl::TabParts> tabs;
  for (int i = 0; i < BottomBarControl::TabCount; ++i) {
    BottomBarControl::TabParts parts;
    // Page and tab live in separate branches, under Pages and under the bar root. Sharing the
    // index i and one TabParts entry is what ties them together; for i = 1 they are "HeroPage" and
    // "HeroTab".
    parts.Page = Child(pages, std::string(kTabNames[i]) + "Page");
    engine::GameObject* tabObject = Child(barRoot, std::string(kTabNames[i]) + "Tab");
    parts.ButtonRect = tabObject->AddComponent<engine::RectTransform>();
    parts.ButtonRect->SetSizeDelta({200, 160});
    parts.Layout = tabObject->AddComponent<engine::LayoutElement>();
    // Equal to the width given to the rect above, so a layout pass that follows the preferred
    // width does not resize the tab.
    parts.Layout->PreferredWidth = 200;
    parts.Background = tabObject->AddComponent<engine::Image>();
    auto* button = tabObject->AddComponent<GromButton>();
    button->ClickSound = Enums::MainMenuSoundTypes::SectionSelect;
    button->SuccessEffectType = Enums::ButtonSuccessEffectType::Switch;
    button->SuccessHapticType = Enums::ButtonHapticType::Selection;
    parts.Icon = Child(tabObject, "Icon");
    parts.Icon->AddComponent<engine::Image>();
    parts.Label = Child(tabObject, "Label")->AddComponent<engine::Text>();
    parts.Label->SetText(kTabNames[i]);
    engine::GameObject* lock = Child(tabObject, "Locked");
    auto* lockText = Child(lock, "UnlockTrophies")->AddComponent<engine::Text>();
    lock->SetActive(false);
    parts.Tab = tabObject->AddComponent<BottomBarTab>();
    // The index chooses the menu state, the tab's own number and its trophy threshold together, so
    // TabUnlockTrophies needs an entry for each tab, in the order of kTabNames.
    parts.Tab->Wire(BottomBarControl::NextMenuState(i), i, button, parts.Background, TabUnlockTrophies[i], lockText,
                    lock);
    tabs.push_back(parts);
  }
  // Placed on the Shop tab's button, index 0, so that it moves with the tab. The loop above sets
  // ButtonRect for each tab, which leaves the bar root as a mere fallback.
  engine::GameObject* badge = Child(tabs[0].ButtonRect ? &tabs[0].ButtonRect->GetGameObject() : barRoot, "ShopBadge");
  auto* badgeCount = Child(badge, "Count")->AddComponent<engine::Text>();
  badge->SetActive(false);
  // Kept in a variable because bar->Wire below moves `tabs` away, while the home page is still
  // needed to the end of this function. Anything else read from `tabs` must also come before that
  // call.
  engine::GameObject* homePage = tabs[BottomBarControl::HomeIndex].Page;
  BuildHeroPage(tabs[1].Page);
  // The Shop page: its sections, cards and confirm panel; opening its tab reports "shop_open".
  ShopPanel* shop = ShopPanel::Create(tabs[0].Page->GetTransform());
  menu->Keep(
      BottomBarControl::OnPanelChanged.Subscribe(shop, [shop](Enums::MenuState s) { shop->OnMenuTabChanged(s); }));
  tabs[3].Page->AddComponent<EventsPanelController>()->Wire({Child(tabs[3].Page, "Cards")});
  bar->Wire(pages, std::move(tabs), badge, badgeCount,
            {engine::Color{0.8f, 0.8f, 0.85f, 1}, engine::Color{1, 0.85f, 0.2f, 1}});

  // The home page's play button.
  engine::GameObject* play = Child(homePage, "PlayButton");
  auto* playButton = play->AddComponent<GromButton>();
  playButton->ClickSound = Enums::MainMenuSoundTypes::PlayButton;
  playButton->SuccessHapticType = Enums::ButtonHapticType::MediumImpact;
  playButton->FailEffectType = Enums::ButtonFailEffectType::Blackout;
  playButton->FailHapticType = Enums::ButtonHapticType::Failure;
  play->AddComponent<engine::Image>();
  GameEnergyController::CreateDefault(&play->GetTransform());
  HomePanelController::Parts home;
  home.PiggyBadge = Child(homePage, "PiggyBadge");
  home.PiggyBadge->SetActive(false);
  home.PiggyFill = Child(homePage, "PiggyFill")->AddComponent<engine::RectTransform>();
  // Starts empty: 24 high but 0 wide, so no fill is seen until a width is set.
  home.PiggyFill->SetSizeDelta({0, 24});
  home.PiggyButton = Button(homePage, "PiggyBankButton", Enums::MainMenuSoundTypes::SectionSelect);
  home.CashRallyButton = Button(homePage, "CashRallyButton", Enums::MainMenuSoundTypes::SectionSelect);
  home.CashRallyBadge = Child(&home.CashRallyButton->GetGameObject(), "CashRallyBadge");
  // The animator sits on the badge, a child of the button, so its animation can move the badge
  // without moving the button.
  home.CashRallyAnim = home.CashRallyBadge->AddComponent<engine::Animator>();
  home.BountyButton = Button(homePage, "BountyHunterButton", Enums::MainMenuSoundTypes::SectionSelect);
  home.WelcomeOfferButton = Button(homePage, "WelcomeOfferButton", Enums::MainMenuSoundTypes::SectionSelect);
  // The opener for this state is registered later, in BuildWalletPanels. Binding first works
  // because the menu looks the name up when the button is pressed.
  menu->BindOpener(home.WelcomeOfferButton, engine::EnumToString(Enums::UIState::WelcomeOffer));
  home.NoAdsButton = Button(homePage, "NoAdsButton", Enums::MainMenuSoundTypes::SectionSelect);
  home.MegaWheelButton = Button(homePage, "MegaWheelButton", Enums::MainMenuSoundTypes::SectionSelect);
  homePage->AddComponent<HomePanelController>()->Wire(home);
  // The Grom wheel's progress beside the play button; the piggy bank's panel over the pages.
  GromWheelProgress::Create(&homePage->GetTransform());
  PiggyBankManager::Create(&top->GetTransform());

  // The currency counters over the pages.
  engine::GameObject* counters = Child(top, "Counters");
  // A type added to CounterTypes gets its counter here without further code, named after the type
  // with "Counter" appended. The value's text is a child of the counter, and the button is on the
  // counter itself, so a press anywhere on it counts.
  for (Enums::RewardType type : CounterTypes) {
    engine::GameObject* counter = Child(counters, engine::EnumToString(type) + "Counter");
    auto* text = Child(counter, "Value")->AddComponent<engine::Text>();
    auto* button = counter->AddComponent<GromButton>();
    button->ClickSound = Enums::MainMenuSoundTypes::SectionSelect;
    counter->AddComponent<BankDataText>()->Wire(type, text, &counter->GetTransform(), button);
  }
  BuildDisplayer::Parts build;
  engine::GameObject* label = Child(top, "BuildLabel");
  build.Label = label->AddComponent<engine::Text>();
  // Holds the socket light and the user count and is itself a child of the build label, so hiding
  // the label hides these too, while this panel can be hidden alone.
  build.ActiveUsersPanel = Child(label, "ActiveUsers");
  build.IsActivePlayersPanelActive = true;
  build.SocketStatus = Child(build.ActiveUsersPanel, "SocketStatus")->AddComponent<engine::Image>();
  build.ActiveUserCount = Label(build.ActiveUsersPanel, "ActiveUserCount");
  label->AddComponent<BuildDisplayer>()->Wire(build);
  BuildProfile(top);
  // Needs the home page as well as the top panels, since the mode's name is shown there;
  // BuildRewardPanels takes it for its entry buttons.
  BuildModeChoice(top, homePage);
  BuildSettings(top);
  BuildLeaderboard(top);
  BuildRateUs(top);
  BuildRewardPanels(menu, top, homePage);
  BuildWalletPanels(menu, top, playButton);
  // Until this call the menu has no top panels and no bar, so a state change during the steps
  // above would neither scale nor slide the frame.
  menu->Wire(top, bar, heroModel);
  // Binds the press and the hero offer's play request to this one button; PlayButton() returns
  // null before it.
  menu->SetPlayButton(playButton);
  // The menu tutorial and its onboarding, over the menu just built.
  MenuTutorial::Attach(*root);
}
