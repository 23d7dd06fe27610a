/*
 * Turns the hero catalogue, saved progress, bank gold and remote level table into list entries and
 * one view, then draws that view. RefreshHerosData rebuilds the entries, the three-argument
 * SelectHunter derives the shown hero's texts and button states from one entry, and Apply copies
 * them to the scene. Save, bank and menu events feed this path, as do the button presses. The hero
 * on show is saved as the try-out hero, which lets a refresh find it again, while the match hero
 * is saved separately. The entries must be filled by a refresh before a hero can be shown.
 */
#include "frontend/HeroPanelController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/CharacterData.h"
#include "common/GameDataManager.h"
#include "common/TutorialEvents.h"
#include "frontend/BottomBarControl.h"
#include "frontend/GromButton.h"
#include "frontend/HeroUpgradeFlow.h"
#include "frontend/MenuRecordsFlow.h"
#include "frontend/SimulatedLoadingBar.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/OfferManager.h"
#include "sound/SoundManager.h"

namespace {

// Null while the save hub or its hero records are missing, so callers must check.
HeroesProgressCloudSaveDataController* Heroes() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->HeroProgressDataController : nullptr;
}

// Without bank data the balance counts as 0, so an upgrade with a price reads as short of gold.
double BankGold() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->BankDataController ? hub->BankDataController->GetBankData(Enums::RewardType::Gold) : 0;
}

// A hero is not owned when the id is absent or is the word "null" in any letter case, such as
// "NULL".
bool IsOwnedId(const std::optional<std::string>& id) {
  if (!id) return false;
  std::string lower = *id;
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower != "null";
}

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void Show(GromButton* button, bool shown) {
  if (button) button->GetGameObject().SetActive(shown);
}

// Under the default rounding mode halves go to the even number: 112.5 gives "112" and 113.5 gives
// "114".
std::string Whole(float value) { return fmt::format("{:.0f}", std::nearbyint(value)); }

}  // namespace

// Replays the growth level by level from the base, so health compounds: base 100 at stored level 2
// goes 100, 110, 121. Stored level 0 is the base itself, a stat the hero lacks starts from 0, and
// types other than health and damage do not grow.
float HeroPanelController::StatValue(const CharacterData& hero, Enums::StatTypes type, int level) {
  const Stat* stat = hero.CharacterSkillStatsData.FindStat(type);
  float value = stat ? stat->BaseValue : 0.0f;
  for (int i = 0; i < level; ++i) {
    if (type == Enums::StatTypes::Health)
      value = value + value * 0.1f;
    else if (type == Enums::StatTypes::Damage)
      value += 1;
  }
  return value;
}

// Stored levels count from 0. With 5 tokens at stored level 3 and a row asking for 10, the text is
// "5 / 10", the level text "4" and the fill 0.5. With 12 tokens the text reads "12 / 10" while the
// fill stops at 1.
HeroPanelController::EntryView HeroPanelController::TokenView(int tokens, int level,
                                                              const LevelUpRequirementData& table) {
  EntryView e;
  e.Tokens = tokens;
  e.Level = level;
  const LevelUpRequirement* row = table.GetRequirement(level);
  // No row for the level means there is nothing further to buy, so the texts stay empty.
  if (!row) {
    e.TokenFill = 1;
    return e;
  }
  e.ProgressText = fmt::format("{} / {}", tokens, row->CharacterToken);
  e.LevelForTokenBar = std::to_string(level + 1);
  // A requirement of zero or less counts as met, which also avoids dividing by zero.
  e.TokenFill = row->CharacterToken <= 0
                    ? 1.0f
                    : std::clamp(static_cast<float>(tokens) / static_cast<float>(row->CharacterToken), 0.0f, 1.0f);
  return e;
}

// Tokens are tested before gold, so GoldShort implies that the tokens suffice; UpgradeHunter
// relies on this to request the gold offer only then. Having exactly the required amount is
// enough.
HeroPanelController::UpgradeCheck HeroPanelController::CheckUpgrade(int tokens, int level, double gold,
                                                                    const LevelUpRequirementData& table) {
  const LevelUpRequirement* row = table.GetRequirement(level);
  if (!row) return UpgradeCheck::MaxLevel;
  if (tokens < row->CharacterToken) return UpgradeCheck::TokensShort;
  if (gold < row->Gold) return UpgradeCheck::GoldShort;
  return UpgradeCheck::Ready;
}

void HeroPanelController::Awake() {
  ClaimInstance(this);
  MenuRecordsFlow::Ensure();
}
void HeroPanelController::OnDestroy() { ReleaseInstance(this); }

void HeroPanelController::Wire(const Parts& parts) {
  _parts = parts;
  // Drops the old handlers so that wiring again does not run them twice. The entry buttons'
  // handlers live in the same set, so Wire has to come before Initialize.
  _buttons.Clear();
  if (_parts.Upgrade) _buttons += _parts.Upgrade->OnClick.Subscribe(this, [this] { UpgradeHunter(); });
  if (_parts.Select) _buttons += _parts.Select->OnClick.Subscribe(this, [this] { SelectHunter(); });
  if (_parts.Try) _buttons += _parts.Try->OnClick.Subscribe(this, [this] { TryButtonPressed(); });
}

void HeroPanelController::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { Initialize(); });
  _subscriptions +=
      CloudSaveController::OnHeroesProgressCloudDataUpdated.Subscribe(this, [this] { RefreshHerosData(); });
  // A new balance can change whether the price is affordable, so the shown hero is derived again
  // with its current id and select state.
  _subscriptions += CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe(this, [this] {
    if (_view.SelectedIndex >= 0) SelectHunter(_view.SelectedIndex, _view.SelectedId, _view.SelectShown);
  });
  _subscriptions +=
      BottomBarControl::OnPanelChanged.Subscribe(this, [this](Enums::MenuState s) { HeroPanelActive(s); });
}

// The button handlers stay, because they are made in Wire and Initialize and OnEnable would not
// bring them back.
void HeroPanelController::OnDisable() { _subscriptions.Clear(); }

void HeroPanelController::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  // Covers data that was loaded before this page subscribed, when the loaded event has already
  // passed.
  if (hub && hub->IsLoadedData) Initialize();
}

// The pointer refers into the catalogue itself; null means no catalogue or an index outside it.
const CharacterData* HeroPanelController::HeroAt(int index) const {
  GameDataManager* catalogue = GameDataManager::Instance();
  if (!catalogue || index < 0 || static_cast<size_t>(index) >= catalogue->CharacterDatas().size()) return nullptr;
  return &catalogue->CharacterDatas()[static_cast<size_t>(index)];
}

GromButton* HeroPanelController::EntryButton(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _entryButtons.size()) return nullptr;
  return _entryButtons[static_cast<size_t>(index)].Get();
}

void HeroPanelController::Initialize() {
  // Without the remote config the table held so far stays in use.
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance())
    _levelUpRequirementData = remote->GetLevelUpRequirementData();
  engine::Debug::Log("Heropanel initialized.");
  // The event can arrive again, so the old list objects go before new ones are made.
  for (auto& object : _entryObjects) engine::Destroy(object);
  _entryObjects.clear();
  _entryButtons.clear();
  GameDataManager* catalogue = GameDataManager::Instance();
  const size_t count = catalogue ? catalogue->CharacterDatas().size() : 0;
  for (size_t i = 0; i < count; ++i) {
    // Entries are named by position, never by anything a player chose.
    engine::GameObject* entry =
        engine::GameObject::Create("Hero/" + std::to_string(i), _parts.List ? &_parts.List->GetTransform() : nullptr);
    auto* button = entry->AddComponent<GromButton>();
    button->ClickSound = Enums::MainMenuSoundTypes::CaharacterSelect;
    // Captured by value, as the loop counter is gone when a press arrives. The same number indexes
    // the catalogue, the entry buttons and _entries.
    const int index = static_cast<int>(i);
    _buttons += button->OnClick.Subscribe(this, [this, index] { HunterButtonPressed(index); });
    _entryObjects.emplace_back(entry);
    _entryButtons.emplace_back(button);
  }
  RefreshHerosData();
}

void HeroPanelController::RefreshHerosData() {
  GameDataManager* catalogue = GameDataManager::Instance();
  HeroesProgressCloudSaveDataController* heroes = Heroes();
  // Leaves the previous entries and view in place when either source is missing.
  if (!catalogue || !heroes) return;
  const RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  // With no config the season is -1, so a hero that needs season 0 or later is unavailable.
  const int season = remote ? remote->GetActiveSeasonId() : -1;
  std::vector<EntryView> entries;
  std::vector<std::string> owned, others;
  for (size_t i = 0; i < catalogue->CharacterDatas().size(); ++i) {
    const CharacterData& hero = catalogue->CharacterDatas()[i];
    const HeroProgress progress = heroes->GetPlayerCharacterData(hero.CharacterID);
    const bool isOwned = IsOwnedId(progress.ID);
    // A hero that is not owned is shown with no tokens at stored level 0, whatever its record
    // holds.
    EntryView e = TokenView(isOwned ? progress.Token : 0, isOwned ? progress.Level : 0, _levelUpRequirementData);
    e.Index = static_cast<int>(i);
    e.Id = hero.CharacterID;
    e.Name = hero.CharacterName;
    e.Owned = isOwned;
    e.Available = hero.IsReady && season >= hero.MinRequiredSeason;
    (isOwned ? owned : others).push_back(hero.CharacterID);
    entries.push_back(std::move(e));
  }
  // The entries keep catalogue order, which is what makes Index a valid position in them; the
  // order for display is held apart in ListOrder.
  _entries = std::move(entries);
  // Owned heroes first, in the order they joined, then the others in catalogue order.
  std::vector<std::string> order;
  // Going through the previous order first keeps earlier owned heroes ahead of new ones. With
  // catalogue 1, 2, 3 and only 3 owned the list is 3, 1, 2; once 2 joins it becomes 3, 2, 1.
  for (const std::string& id : _view.ListOrder)
    if (std::find(owned.begin(), owned.end(), id) != owned.end()) order.push_back(id);
  for (const std::string& id : owned)
    if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  order.insert(order.end(), others.begin(), others.end());
  _view.ListOrder = order;
  _view.HunterCount = fmt::format("{} / {}", owned.size(), _entries.size());
  // Selecting the saved try-out hero again recalculates its details from the new entries. That
  // call also draws the page, hence the return; with no match, Apply below still draws the count.
  const std::string shown = std::to_string(PlayerPrefsManager::SelectedPlayerForTry());
  for (const EntryView& e : _entries)
    if (e.Id == shown) {
      SelectHunter(e.Index, e.Id, e.Owned);
      return;
    }
  Apply();
}

void HeroPanelController::HunterButtonPressed(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _entries.size()) return;
  const EntryView& e = _entries[static_cast<size_t>(index)];
  // A press on a hero that is not ready, or whose season has not come, changes nothing.
  if (!e.Available) return;
  SelectHunter(e.Index, e.Id, e.Owned);
}

void HeroPanelController::SelectHunter(int selectIndex, const std::string& hunterModelID, bool isActive) {
  const CharacterData* hero = HeroAt(selectIndex);
  // Both the catalogue and the entries must cover the index, since the code below reads from each.
  if (!hero || static_cast<size_t>(selectIndex) >= _entries.size()) {
    engine::Debug::LogWarning("Hero panel: no hero at position {0} (id \"{1}\")", selectIndex, hunterModelID);
    return;
  }
  const EntryView& e = _entries[static_cast<size_t>(selectIndex)];
  int id = 0;
  _view.SelectedIndex = selectIndex;
  _view.SelectedId = hunterModelID;
  // RefreshHerosData reads this value back to keep the same hero on show. An id that is not a
  // number leaves the saved one unchanged.
  if (engine::TryParseInt(hunterModelID, id)) PlayerPrefsManager::SetSelectedPlayerForTry(id);
  const LevelUpRequirement* row = _levelUpRequirementData.GetRequirement(e.Level);
  _view.Name = hero->CharacterName;
  _view.Level = "Lv. " + std::to_string(e.Level + 1);
  const float health = StatValue(*hero, Enums::StatTypes::Health, e.Level);
  const float attack = StatValue(*hero, Enums::StatTypes::Damage, e.Level);
  _view.Health = Whole(health);
  _view.Attack = Whole(attack);
  _view.AttackRangeType = engine::EnumToString(hero->AttackRangeTypes);
  _view.AttackStyle = engine::EnumToString(hero->AttackStyle);
  _view.UpgradeBackShown = row != nullptr;
  _view.UpgradeGold = row ? std::to_string(row->Gold) : "";
  // Cleared first, so nothing of the previously shown hero's upgrade state is left over.
  _view.UpgradeShown = false;
  _view.UpgradeGoldAffordable = false;
  // Gold is not part of this condition: the button also appears when gold is short, so that
  // pressing it can lead to the gold offer.
  if (row && e.Owned && e.Tokens >= row->CharacterToken) {
    _view.UpgradeShown = true;
    const auto gain = [&](Enums::StatTypes type, float now) {
      // The difference uses unrounded values and the cast cuts off the fraction: health 105 at
      // stored level 0 grows to 115.5, shown as "+10".
      return static_cast<int>(StatValue(*hero, type, e.Level + 1) - now);
    };
    _view.Attack =
        fmt::format("<color=#7EFE00>+{}  <color=#FFFFFF>{}", gain(Enums::StatTypes::Damage, attack), _view.Attack);
    _view.Health =
        fmt::format("<color=#7EFE00>+{}  <color=#FFFFFF>{}", gain(Enums::StatTypes::Health, health), _view.Health);
    _view.UpgradeGoldAffordable = BankGold() >= row->Gold;
  }
  _view.SelectShown = isActive;
  Apply();
  // Refreshes and bank updates come through here too, so this is raised for them as well as for a
  // press on an entry.
  TutorialEvents::OnRequiredHeroSelected.Raise();
}

void HeroPanelController::SelectHunter() {
  // SelectShown carries the ownership passed in when the hero was shown, so a hero that is not
  // owned cannot become the match hero.
  if (_view.SelectedIndex < 0 || !_view.SelectShown) return;
  int id = 0;
  if (!engine::TryParseInt(_view.SelectedId, id)) return;
  PlayerPrefsManager::SetSelectedPlayer(id);
  TutorialEvents::OnRequiredHeroConfirmed.Raise();
  const EntryView& chosen = _entries[static_cast<size_t>(_view.SelectedIndex)];
  // The level is saved beside the id; HeroPanelActive reads it when it reports that the page was
  // opened.
  PlayerPrefsManager::SetSelectedPlayerLevel(chosen.Level);
  if (GromvarAnalyticsController* analytics = CloudAnalyticsController::Product())
    analytics->HeroSelect(id, chosen.Level, chosen.Tokens);
  if (BottomBarControl* bar = BottomBarControl::Instance()) bar->SelectMenuButton(BottomBarControl::HomeIndex);
}

void HeroPanelController::UpgradeHunter() {
  if (_view.SelectedIndex < 0 || static_cast<size_t>(_view.SelectedIndex) >= _entries.size()) return;
  // One upgrade at a time: a second press while the service answers does nothing.
  if (_view.UpgradeInFlight) return;
  const EntryView& e = _entries[static_cast<size_t>(_view.SelectedIndex)];
  // The check is made anew at the press from the entry and the current balance, not from what the
  // view last showed.
  const UpgradeCheck check = CheckUpgrade(e.Owned ? e.Tokens : 0, e.Level, BankGold(), _levelUpRequirementData);
  if (check == UpgradeCheck::MaxLevel) return;
  int id = 0;
  if (check == UpgradeCheck::Ready && e.Owned && engine::TryParseInt(e.Id, id) && HeroUpgradeFlow::CanAsk()) {
    if (SoundManager* sound = SoundManager::Instance()) sound->UISoundPlay(Enums::MainMenuSoundTypes::CharacterUpgrade);
    // Set before the call starts, so a second press is refused at once and Apply draws the button
    // as not interactable.
    _view.UpgradeInFlight = true;
    _view.LastUpgrade = "asked the service";
    Apply();
    Upgrade(id, e.Index);
    return;
  }
  if (check == UpgradeCheck::GoldShort) {
    _view.LastUpgrade = "not enough gold: the gold offer is requested";
    OfferManager::OnOfferPanelView.Raise(OfferType::Gold);
  } else {
    _view.LastUpgrade = "not enough tokens";
  }
  Apply();
  // Raised for a refused press too, so listeners must not take it as proof that a level was
  // gained.
  TutorialEvents::OnHeroUpgraded.Raise();
}

// Takes plain numbers instead of an entry reference, because the entries can be rebuilt while the
// answer is awaited. An empty reply means no answer, and a status other than 200 is a refusal.
engine::Task<void> HeroPanelController::Upgrade(int heroId, int index) {
  auto call = HeroUpgradeFlow::Upgrade(heroId);
  std::optional<HeroUpgradeAnswer> reply = co_await call.Guard(this);
  // Cleared before anything is drawn, so the redraws below show the button as usable again.
  _view.UpgradeInFlight = false;
  if (!reply)
    _view.LastUpgrade = "the service did not answer; nothing changed";
  else if (reply->Status != 200)
    _view.LastUpgrade = "refused: " + reply->Message;
  else
    _view.LastUpgrade =
        fmt::format("upgraded to level {}, {} tokens and {} gold left", reply->Level + 1, reply->Tokens, reply->Gold);
  if (reply && reply->Status == 200) Upgraded(heroId, index, *reply);
  RefreshHerosData();
  // If another hero was put on show during the wait, the page returns to the one the upgrade was
  // asked for, whatever the answer.
  if (_view.SelectedIndex != index && index >= 0 && static_cast<size_t>(index) < _entries.size())
    SelectHunter(index, _entries[static_cast<size_t>(index)].Id, _entries[static_cast<size_t>(index)].Owned);
  // RefreshHerosData may return without drawing, so this makes sure that the upgrade button is
  // released.
  Apply();
  TutorialEvents::OnHeroUpgraded.Raise();
}

void HeroPanelController::Upgraded(int heroId, int index, const HeroUpgradeAnswer& reply) {
  // The hero-upgrade quest of the hero's type counts the upgrade the service made.
  const CharacterData* hero = HeroAt(index);
  if (hero) MenuRequests::OnHeroUpgraded.Raise(hero->CharacterType);
  // The reply holds the new stored level, while the price belongs to the level before it: a reply
  // with level 3 paid the price in row 2. It is reported as a negative amount because the gold was
  // spent.
  const LevelUpRequirement* row = _levelUpRequirementData.GetRequirement(reply.Level - 1);
  if (GromvarAnalyticsController* analytics = CloudAnalyticsController::Product())
    analytics->HeroUpgrade(heroId, reply.Level, reply.Tokens, 0, row ? -row->Gold : 0);
}

// Ids are compared as text. The pointer lasts until the next refresh replaces the entries, and
// null means that no entry has this id.
const HeroPanelController::EntryView* HeroPanelController::EntryOf(int heroId) const {
  const std::string id = std::to_string(heroId);
  for (const EntryView& e : _entries)
    if (e.Id == id) return &e;
  return nullptr;
}

void HeroPanelController::TryButtonPressed() {
  if (_view.SelectedIndex < 0) return;
  if (GromvarAnalyticsController* analytics = CloudAnalyticsController::Product()) {
    const int tried = PlayerPrefsManager::SelectedPlayerForTry();
    const EntryView* e = EntryOf(tried);
    // A hero without an entry is still reported, with level and tokens 0.
    analytics->HeroTry(tried, e ? e->Level : 0, e ? e->Tokens : 0);
  }
  if (SimulatedLoadingBar* loading = SimulatedLoadingBar::Instance()) loading->StartSimulatedProgress();
  MainApp* app = MainApp::Instance();
  if (!app) return;
  // The mode is set before the scene load is requested, so the load starts with the try-out mode
  // in place.
  app->SetCurrentGameMode(Enums::GameMode::Try);
  app->LoadTransitionScene();
}

void HeroPanelController::HeroPanelActive(Enums::MenuState state) {
  GromvarAnalyticsController* analytics = CloudAnalyticsController::Product();
  const int selected = PlayerPrefsManager::SelectedPlayer();
  if (state != Enums::MenuState::Hero) {
    // Panel changes between other pages arrive here too, so the end is reported only if the Hero
    // page was open.
    if (_isActive && analytics) {
      const EntryView* e = EntryOf(selected);
      analytics->HeroPageEnd(selected, e ? e->Level : 0);
    }
    _isActive = false;
    return;
  }
  _isActive = true;
  // Must precede the refresh, which shows the saved try-out hero: the page thus opens on the match
  // hero, not on the one last looked at.
  PlayerPrefsManager::SetSelectedPlayerForTry(selected);
  RefreshHerosData();
  if (analytics) analytics->HeroesPageOpen(selected, PlayerPrefsManager::SelectedPlayerLevel());
}

// Parts that were not wired are skipped, so the view stays complete even when the scene has only
// some of them.
void HeroPanelController::Apply() {
  const auto set = [](engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
  };
  set(_parts.HunterCount, _view.HunterCount);
  set(_parts.Name, _view.Name);
  set(_parts.Level, _view.Level);
  set(_parts.Health, _view.Health);
  set(_parts.Attack, _view.Attack);
  set(_parts.AttackRangeType, _view.AttackRangeType);
  set(_parts.AttackStyle, _view.AttackStyle);
  set(_parts.UpgradeGold, _view.UpgradeGold);
  // White marks an affordable price and red any other case.
  if (_parts.UpgradeGold)
    _parts.UpgradeGold->SetColor(_view.UpgradeGoldAffordable ? engine::Color::White() : engine::Color{1, 0, 0, 1});
  Show(_parts.UpgradeBack, _view.UpgradeBackShown);
  Show(_parts.Upgrade, _view.UpgradeShown);
  Show(_parts.Select, _view.SelectShown);
  if (_parts.Upgrade) _parts.Upgrade->ButtonInteractable(!_view.UpgradeInFlight);
}
