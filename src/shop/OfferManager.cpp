/*
 * Decides whether a pop-up offer may show and puts its panel under one parent object. A view
 * request arrives as an event, the panel on screen is cleared, and the type has to pass its rule,
 * its view limits and the tutorial test before a new panel is created. The limits come from the
 * content's settings file or, when that does not read, from built-in values. Lifetime counts are
 * kept in the player preferences, while the session allowance is counted down in the settings
 * entries themselves. The settings have to be filled before a request comes, since an empty list
 * shows nothing.
 */
#include "shop/OfferManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "common/Utilities.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/sdk/TestStore.h"
#include "progression/ProgressionRequests.h"
#include "progression/SeasonPassOffers.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/RecordServices.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/OfferPanel.h"
#include "shop/RewardedHeroOffer.h"
#include "shop/StoreOfferPanel.h"

namespace {
// The lifetime counters of types 0 to 6.
const char* StateKey(OfferType type) {
  // Types without a key give null, and both counter functions test for it: such a type's count
  // reads 0 and is not saved.
  switch (type) {
    case OfferType::Gold:
      return "OfferGoldState";
    case OfferType::Gold_Close:
      return "OfferGoldCloseState";
    case OfferType::Diamond:
      return "OfferDiamondState";
    case OfferType::Diamond_Close_1:
      return "OfferDiamondCloseState_1";
    case OfferType::Diamond_Close_2:
      return "OfferDiamondCloseState_2";
    case OfferType::Mega_Box:
      return "OfferMegaBoxState";
    case OfferType::SeasonPass_24Hours:
      return "OfferSeasonPassDiscount";
    default:
      return nullptr;
  }
}
}  // namespace

std::vector<OfferControlData> OfferManager::DefaultSettings() {
  std::vector<OfferControlData> settings;
  for (int t = 0; t <= static_cast<int>(OfferType::MegaWheelOfferEndGame); ++t) {
    OfferControlData data;
    data.OfferType = static_cast<OfferType>(t);
    // The currency offers and the mega box use the generic panel (the mega box as a special event);
    // the other types have panels of their own.
    const auto type = static_cast<OfferType>(t);
    if (t <= static_cast<int>(OfferType::Mega_Box)) data.OfferPanel = "OfferPanel";
    // These range tests rest on the numeric order of the enum, so a type inserted between the two
    // ends would take this panel name as well.
    if (type >= OfferType::SeasonPassNonPremiumOffer && type <= OfferType::SeasonPassPremiumClaimOfferClose)
      data.OfferPanel = "SeasonPassOffers";
    if (type == OfferType::GromWheelOfferEndGame || type == OfferType::GromWheelOfferShop)
      data.OfferPanel = "GromWheelOffer";
    if (type >= OfferType::AdSkipOffer && type <= OfferType::NoAdsMenuOffer) data.OfferPanel = "AdsOffer";
    if (type == OfferType::HeroRewardedSelect || type == OfferType::HeroRewardedOffer)
      data.OfferPanel = "RewardedHeroOffer";
    if (type >= OfferType::MegaWheelOffer) data.OfferPanel = "MegaCashWheelOffer";
    // From Mega_Box up, SpecialPanelEvent picks the panel by type and the name set above is not
    // read. Type 4 gets "OfferPanel" without the flag, type 5 the same name with the flag, and
    // type 6 the flag with an empty name.
    data.IsSpecialEvent = t >= static_cast<int>(OfferType::Mega_Box);
    settings.push_back(data);
  }
  return settings;
}

// Takes the entries in list order, repairs a bad number and drops an entry it cannot use. The
// order matters later: FindOfferIndex falls back to index 0, so the first accepted entry also
// serves the types that have none.
std::vector<OfferControlData> OfferManager::ValidateSettings(const engine::Json& list) {
  if (!list.is_array() || list.empty()) {
    engine::Debug::LogError("Offers: the settings are no list of entries; the built-in settings are used");
    return DefaultSettings();
  }
  std::vector<OfferControlData> settings;
  for (size_t i = 0; i < list.size(); ++i) {
    const engine::Json& entry = list[i];
    OfferControlData data;
    // The type is read on its own first because the record starts out as Gold, and an entry
    // without a type could otherwise pass for a Gold entry. Each test guards the next: the field
    // is read only when it is present, and the range is checked only when it was read.
    const bool typed = entry.is_object() && entry.contains("OfferType") &&
                       engine::json::ReadValue(entry["OfferType"], data.OfferType) &&
                       static_cast<int>(data.OfferType) >= 0 && data.OfferType <= OfferType::MegaWheelOfferEndGame;
    if (!typed || !engine::json::ReadValue(entry, data)) {
      engine::Debug::LogError("Offers: settings entry {0} names no offer type or does not read; left out", i);
      continue;
    }
    const std::string name = engine::EnumToString(data.OfferType);
    const bool twice = std::any_of(settings.begin(), settings.end(),
                                   [&data](const OfferControlData& d) { return d.OfferType == data.OfferType; });
    if (twice) {
      engine::Debug::LogError("Offers: {0} has a second settings entry ({1}); the first is kept", name, i);
      continue;
    }
    // -1 is the one negative limit with a meaning, so -5 becomes -1. A limit of 0 is kept and
    // hides the type for good, because no count is below 0.
    if (data.MaxViewCount < -1) {
      engine::Debug::LogError("Offers: {0} has a view limit of {1}; -1 (no lifetime limit) is used", name,
                              data.MaxViewCount);
      data.MaxViewCount = -1;
    }
    if (data.SessionVisibleCount < 0) {
      engine::Debug::LogError("Offers: {0} has a session allowance of {1}; 999 is used", name,
                              data.SessionVisibleCount);
      data.SessionVisibleCount = 999;
    }
    settings.push_back(data);
  }
  // This pass only reports. No entry is added for a missing type, since the lookup falls back to
  // the first one by itself.
  for (int t = 0; t <= static_cast<int>(OfferType::MegaWheelOfferEndGame); ++t) {
    const auto type = static_cast<OfferType>(t);
    if (std::none_of(settings.begin(), settings.end(),
                     [type](const OfferControlData& d) { return d.OfferType == type; }))
      engine::Debug::LogError("Offers: {0} has no settings entry; it takes the first entry's",
                              engine::EnumToString(type));
  }
  // Reached with nothing kept when, for example, the only entry was unreadable. The built-in list
  // then keeps index 0 valid for the lookup.
  if (settings.empty()) return DefaultSettings();
  return settings;
}

std::vector<OfferControlData> OfferManager::LoadSettings() {
  const std::filesystem::path file = engine::Application::ContentPath() / SettingsFile;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // A file that did not open is not parsed, and the tests below run from left to right, so a
  // missing value is never looked into.
  auto parsed = in ? engine::json::Parse(text.str()) : std::nullopt;
  if (!parsed || !parsed->is_object() || !parsed->contains("OfferControlTypes")) {
    engine::Debug::LogError("Offers: {0} does not read; the built-in settings are used", SettingsFile);
    return DefaultSettings();
  }
  return ValidateSettings((*parsed)["OfferControlTypes"]);
}

OfferManager* OfferManager::CreateDefault() {
  engine::GameObject* go = engine::GameObject::Create("OfferManager");
  auto* manager = go->AddComponent<OfferManager>();
  // The settings are filled in after the component is added, which works because neither Awake nor
  // OnEnable reads them.
  manager->OfferControlTypes = LoadSettings();
  return manager;
}

// The object made here holds the panels. Showing or closing an offer deletes all its children, so
// anything else placed under it would be lost.
void OfferManager::Awake() {
  ClaimInstance(this, true);
  _parent = engine::GameObject::Create("OfferParent", &GetTransform());
}

// The subscriptions are gathered in one member and dropped together in OnDisable, so a disabled
// manager handles no requests.
void OfferManager::OnEnable() {
  _subscriptions += OnOfferPanelView.Subscribe(this, [this](OfferType type) { OnPanelOpen(type); });
  _subscriptions += OnOfferPanelClosed.Subscribe(this, [this](OfferType type) { OnPanelClose(type); });
  _subscriptions +=
      RecordServices::OnCloudAuthenticated.Subscribe(this, [this](const cloud::PlayerInfo&) { ControlTimers(); });
  // The season-end pop-up's requests are offer requests like any other.
  _subscriptions += ProgressionRequests::OnOfferViewRequested.Subscribe(this, [](int type) {
    // The request carries a plain number, and one outside 0 to 20 is dropped before the cast. A
    // valid one is raised as this class's own event, so it takes the same way to OnPanelOpen as
    // any other offer.
    if (type >= 0 && type <= static_cast<int>(OfferType::MegaWheelOfferEndGame))
      OnOfferPanelView.Raise(static_cast<OfferType>(type));
  });
  _subscriptions += ProgressionRequests::OnOfferClosed.Subscribe(this, [](int type) {
    if (type >= 0 && type <= static_cast<int>(OfferType::MegaWheelOfferEndGame))
      OnOfferPanelClosed.Raise(static_cast<OfferType>(type));
  });
}

engine::Transform* OfferManager::ParentTransform() const { return _parent ? &_parent->GetTransform() : nullptr; }

// _isFirstDay starts as true and changes only here. Until this runs with the remote settings
// present, Mega_Box stays held back.
void OfferManager::ControlTimers() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return;
  _isFirstDay = !Utilities::IsTimePassedAfterAccountCreation(remote->GameConfigData.InitialFeaturesBlockDuration);
}

// The result cannot tell a missing type from the first entry, as both give 0. With an empty list 0
// is no valid index, so the list must be known to have entries before the result is used.
int OfferManager::FindOfferIndex(OfferType type) const {
  for (size_t i = 0; i < OfferControlTypes.size(); ++i)
    if (OfferControlTypes[i].OfferType == type) return static_cast<int>(i);
  engine::Debug::Log("<color=#F8CF8B>Offer Not Found");
  return 0;
}

int OfferManager::GetOfferTypeState(OfferType type) {
  const char* key = StateKey(type);
  return key ? PlayerPrefsManager::GetIntPlayerData(key) : 0;
}

void OfferManager::SetOfferTypeState(OfferType type) {
  if (const char* key = StateKey(type)) PlayerPrefsManager::SaveIntPlayerData(key, GetOfferTypeState(type) + 1);
}

// Passes when the remote settings have a hero to offer for the current mode and play count, the
// player does not own that hero, and the saved last selected hero is -1. Without remote settings
// there is no offer.
bool OfferManager::HeroOfferRule() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote || remote->GameConfigData.HeroOfferDisabled) return false;
  const Enums::GameMode mode = GameContext::CurrentGameMode();
  CloudSaveController* hub = CloudSaveController::Instance();
  // Without the cloud save the play count is taken as 0, and the lookup still runs.
  const int playCount = hub && hub->PlayerStatsController ? hub->PlayerStatsController->GetModeData(mode).Play : 0;
  const HeroOfferInfo offer = remote->GetActiveHeroOffer(mode, playCount);
  if (offer.HeroKey.empty()) return false;
  // The reader decides when it is set. Without it the cloud progress is asked, and with neither at
  // hand the hero counts as not owned.
  const bool owned = OwnsHeroReader ? OwnsHeroReader(offer.HeroId)
                                    : (hub && hub->HeroProgressDataController &&
                                       hub->HeroProgressDataController->IsHaveCharacter(offer.HeroId));
  return !owned && PlayerPrefsManager::LastSelectedHero() == -1;
}

// Asking has an effect for Mega_Box: each call past the first day changes a saved count. An extra
// call, even one made only to look, shifts the moment the offer comes up.
bool OfferManager::Rule(OfferType type) {
  switch (type) {
    case OfferType::Mega_Box: {
      if (_isFirstDay) return false;
      const int opened = PlayerPrefsManager::GetIntPlayerData("OfferMegaBoxOpenCount");
      // Starting from 0, four calls save 1, 2, 3 and 4 and return false. The fifth finds 4, sets
      // the count back to 0 and returns true.
      if (opened != 4) {
        PlayerPrefsManager::SaveIntPlayerData("OfferMegaBoxOpenCount", opened + 1);
        return false;
      }
      PlayerPrefsManager::SaveIntPlayerData("OfferMegaBoxOpenCount", 0);
      return true;
    }
    // The player already has the premium pass, plays without ads and owns the mega wheel.
    case OfferType::SeasonPass_24Hours:
    case OfferType::AdSkipOffer:
    case OfferType::NoAdsOffer:
    case OfferType::NoAdsMenuOffer:
    case OfferType::MegaWheelOffer:
    case OfferType::MegaWheelOfferStartGame:
    case OfferType::MegaWheelOfferEndGame:
      return false;
    case OfferType::HeroRewardedSelect:
    case OfferType::HeroRewardedOffer:
      return HeroOfferRule();
    default:
      return true;
  }
}

bool OfferManager::IsVisibleOffer(OfferType type) {
  // The rule runs before the limits are looked at, so the Mega_Box count moves even when a limit
  // then refuses the offer.
  const bool rule = Rule(type);
  if (OfferControlTypes.empty()) return false;
  const OfferControlData& entry = OfferControlTypes[FindOfferIndex(type)];
  const int count = GetOfferTypeState(type);
  // With a limit of 3, counts 0, 1 and 2 leave the answer to the rule and 3 is refused; the
  // session allowance plays no part. A limit of -1 fails this test, as counts start at 0, and the
  // next line lets the session allowance decide.
  if (count < entry.MaxViewCount) return rule;
  if (entry.MaxViewCount == -1) return rule && entry.SessionVisibleCount > 0;
  return false;
}

// Goes through IsVisibleOffer and therefore runs the rule, with its effect on the Mega_Box count.
bool OfferManager::CanOpenOffer(OfferType type) {
  if (!IsVisibleOffer(type) || !ParentTransform()) return false;
  const OfferControlData& entry = OfferControlTypes[FindOfferIndex(type)];
  // The order matters: a type with the flag ignores tutorials, an unset reader means that none is
  // running, and only a set reader is called. Calling an empty std::function would throw.
  return entry.ActivateBuyClick || !IsThereAnyActiveTutorialReader || !IsThereAnyActiveTutorialReader();
}

namespace {
void SendOfferOpen(OfferType type) {
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->OfferOpen(static_cast<int>(type));
}
}  // namespace

// The first entry with the type's number is returned by value, so the result does not depend on
// the content list afterwards.
OfferContentUIData OfferManager::GetOfferUIData(OfferType type) {
  if (GameDataManager* data = GameDataManager::Instance())
    for (const OfferContentUIData& ui : data->Content().OfferUI.OfferUIDataList)
      if (ui.offerType == static_cast<int>(type)) return ui;
  return OfferContentUIData{};
}

// An offer and its Close follow-up share one key, so both are labelled with the same price text.
std::string OfferManager::SeasonEndItemKey(OfferType type) {
  switch (type) {
    case OfferType::SeasonPassNonPremiumOffer:
    case OfferType::SeasonPassNonPremiumOfferClose:
      return "seasonpass_premium_end_offer";
    case OfferType::SeasonPassPremiumClaimOffer:
    case OfferType::SeasonPassPremiumClaimOfferClose:
      return "seasonpass_premium_claim_offer";
    default:
      return "";
  }
}

// Goes by the type alone, not by the panel name in the settings. True means that a panel was
// created; it may already have closed itself, as OfferPanel does in Initialize when one of its
// items is missing.
bool OfferManager::SpecialPanelEvent(OfferType type) {
  engine::Transform* parent = ParentTransform();
  if (!parent) return false;
  switch (type) {
    case OfferType::Mega_Box:
      OfferPanel::Create(*parent)->Initialize(type);
      return true;
    case OfferType::SeasonPassNonPremiumOffer:
    case OfferType::SeasonPassNonPremiumOfferClose:
    case OfferType::SeasonPassPremiumClaimOffer:
    case OfferType::SeasonPassPremiumClaimOfferClose: {
      // The label is the store's price text of the offer's key.
      const std::string key = SeasonEndItemKey(type);
      auto product = sdk::TestStore::Find(key);
      if (!product)
        engine::Debug::LogWarning("Offer {0}: the store has no price text for '{1}'", engine::EnumToString(type), key);
      // A missing price does not stop the offer: the panel is created with an empty label.
      SeasonPassOffers::Create(*parent)->Initialize(static_cast<int>(type),
                                                    product ? product->PriceText : std::string());
      return true;
    }
    case OfferType::GromWheelOfferEndGame:
    case OfferType::GromWheelOfferShop:
      GromWheelOffer::Create(*parent)->Open(type);
      return true;
    case OfferType::AdSkipOffer:
    case OfferType::NoAdsOffer:
    case OfferType::NoAdsMenuOffer: {
      AdsOffer* ads = AdsOffer::Create(*parent);
      ads->SetType(type);
      ads->AdInitialize();
      ads->Open();
      return true;
    }
    case OfferType::HeroRewardedSelect:
    case OfferType::HeroRewardedOffer:
      RewardedHeroOffer::Create(*parent)->Initialize(type);
      return true;
    case OfferType::MegaWheelOffer:
    case OfferType::MegaWheelOfferStartGame:
    case OfferType::MegaWheelOfferEndGame:
      MegaCashWheelOffer::Create(*parent)->Initialize(type);
      return true;
    default:
      // SeasonPass_24Hours: the player holds the premium pass; nothing sells it.
      engine::Debug::LogWarning("Offer {0} has no panel to show", engine::EnumToString(type));
      return false;
  }
}

// Does not ask IsVisibleOffer, so the Mega_Box count of the rule stays as it is. A type without
// the special flag gets the generic panel here, whatever panel name its settings give.
bool OfferManager::OpenPanel(OfferType type) {
  engine::Transform* parent = ParentTransform();
  if (!parent || OfferControlTypes.empty()) return false;
  Utilities::DeleteTransformchilds(parent, true);
  OfferControlData& entry = OfferControlTypes[FindOfferIndex(type)];
  bool shown = false;
  if (entry.IsSpecialEvent) {
    shown = SpecialPanelEvent(type);
  } else {
    OfferPanel::Create(*parent)->Initialize(type);
    shown = true;
  }
  // Leaves before the counters, so a type without a panel uses up no view, though the panel that
  // was on screen is already gone.
  if (!shown) return false;
  ++_shownCount;
  entry.SessionVisibleCount -= 1;
  SendOfferOpen(type);
  SetOfferTypeState(type);
  return true;
}

void OfferManager::OnPanelOpen(OfferType type) {
  // Clearing comes before every test, so a refused request also removes what was on screen. A
  // follow-up offer is requested while the panel that closed is still under the parent, and this
  // takes it away.
  if (engine::Transform* parent = ParentTransform()) Utilities::DeleteTransformchilds(parent, true);
  if (IsVisibleOffer(type)) {
    // Held by reference so that the countdown below reaches the stored entry. A panel that closes
    // itself inside Initialize can raise the next request from there; the reference survives that,
    // because handling a request adds and removes no entries.
    OfferControlData& entry = OfferControlTypes[FindOfferIndex(type)];
    // Returns before both counters, so a request held back by a tutorial costs no views.
    if (!entry.ActivateBuyClick && IsThereAnyActiveTutorialReader && IsThereAnyActiveTutorialReader()) return;
    bool shown = false;
    if (entry.IsSpecialEvent) {
      shown = SpecialPanelEvent(type);
    } else if (entry.OfferPanel == "OfferPanel" && ParentTransform()) {
      OfferPanel::Create(*ParentTransform())->Initialize(type);
      shown = true;
    } else if (!entry.OfferPanel.empty() && engine::Templates::Has(entry.OfferPanel)) {
      // A named template is only created here; the event hands the new object and its type to the
      // listeners.
      engine::GameObject* panel = engine::Templates::Instantiate(entry.OfferPanel, ParentTransform());
      OnOfferPanelCreated.Raise(type, panel);
      shown = true;
    } else {
      engine::Debug::LogWarning("Offer {0} has no panel to show", engine::EnumToString(type));
    }
    if (shown) {
      ++_shownCount;
      SendOfferOpen(type);
    }
    entry.SessionVisibleCount -= 1;
  }
  SetOfferTypeState(type);
}

// Uses the generic panel whatever the settings say, and moves the same counters as an ordinary
// shown offer.
void OfferManager::TestAdSkip(OfferType type) {
  engine::Transform* parent = ParentTransform();
  if (!parent || OfferControlTypes.empty()) return;
  Utilities::DeleteTransformchilds(parent, true);
  OfferPanel::Create(*parent)->Initialize(type);
  ++_shownCount;
  OfferControlTypes[FindOfferIndex(type)].SessionVisibleCount -= 1;
  SendOfferOpen(type);
  SetOfferTypeState(type);
}

// The type is not looked at: everything under the offer parent goes.
void OfferManager::OnPanelClose(OfferType) {
  if (engine::Transform* parent = ParentTransform()) Utilities::DeleteTransformchilds(parent, true);
}
