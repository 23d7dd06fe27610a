/*
 * Fills and switches the leaderboard screen. Handlers for tabs, side views and backend replies
 * change _view, and Apply then pushes it onto the wired widgets, so a change without a later Apply
 * stays invisible. Rows, bands and hero buttons are engine objects built next to their _view
 * entries, and a rebuild destroys the old objects first. _view.CanPress gates tab and hero
 * presses: a tab press holds it until the scale tween ends, a hero press until a board reply
 * arrives. Wire should come before the lists are built, since objects created earlier get a null
 * parent.
 */
#include "frontend/LeaderboardManager.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "common/CharacterData.h"
#include "common/GameDataManager.h"
#include "frontend/GromButton.h"
#include "frontend/LeaderboardNotif.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/ProcessingPanel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Tweening.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/OrbelFabManager.h"
#include "services/RemoteConfigDataManager.h"

namespace {

// The first three places' name colours.
const char* const kPlaceColors[3] = {"#7A2500", "#4D3B66", "#5E0000"};

// Parses the six digits of "#RRGGBB" as one number and shifts out the channels: "#7A2500" gives
// 122, 37 and 0, or about 0.48, 0.15 and 0 after dividing by 255. A string of another length
// leaves value at 0, which is opaque black.
engine::Color ColorOf(const std::string& hex) {
  unsigned value = 0;
  if (hex.size() == 7) std::from_chars(hex.data() + 1, hex.data() + hex.size(), value, 16);
  return {static_cast<float>((value >> 16) & 0xFF) / 255.0f, static_cast<float>((value >> 8) & 0xFF) / 255.0f,
          static_cast<float>(value & 0xFF) / 255.0f, 1};
}

// A float as the panel writes it: whole values without a fraction, others in their shortest form.
std::string FloatText(float value) {
  // The finiteness and range tests come before the cast, since converting a NaN, an infinity or a
  // value too large for long long is undefined. 250.0 becomes "250", while 2.5 falls through to
  // the next return.
  if (std::isfinite(value) && std::fabs(value) < 1e9f && value == std::trunc(value))
    return fmt::format("{}", static_cast<long long>(value));
  return fmt::format("{}", value);
}

// Empty when the save hub or its basic-data controller is absent; the player's own row then shows
// a blank name.
std::string LocalName() {
  CloudSaveController* hub = CloudSaveController::Instance();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  return basic ? basic->GetPlayerBasicData() : std::string();
}

engine::Text* Label(engine::GameObject* parent, const std::string& name) {
  return engine::GameObject::Create(name, &parent->GetTransform())->AddComponent<engine::Text>();
}

}  // namespace

std::string LeaderboardManager::ScoreText(int maxScore, bool cashTab) {
  // Divides in float and lets FloatText drop an empty fraction: 12345 becomes "1.2345" and 50000
  // becomes "5".
  if (cashTab) return FloatText(static_cast<float>(maxScore) / static_cast<float>(CashScale));
  // Whole scores exactly, also past a float's 24 bits.
  return std::to_string(maxScore);
}

std::string LeaderboardManager::BandRankText(int minRank, int maxRank) {
  // Tested first because -1 marks a band without an upper end; the last line would print it as
  // rank 0. This band keeps minRank unshifted, while closed bands add 1: (0, 0) gives "1", (3, 9)
  // gives "4 - 10" and (10, -1) gives "10+".
  if (maxRank == -1) return std::to_string(minRank) + "+";
  if (minRank == maxRank) return std::to_string(minRank + 1);
  return std::to_string(minRank + 1) + " - " + std::to_string(maxRank + 1);
}

LeaderboardManager::RowStyle LeaderboardManager::StyleOf(int position, bool isOwner) {
  // Ownership goes before position, so a player in first place still gets badge 3 and an unchanged
  // name colour.
  if (isOwner) return {3, ""};
  if (position >= 0 && position < 3) return {position, kPlaceColors[position]};
  return {};
}

std::optional<int> LeaderboardManager::BackendHeroId(const std::string& characterId) {
  int id = 0;
  const char* end = characterId.data() + characterId.size();
  auto [at, ec] = std::from_chars(characterId.data(), end, id);
  // The whole string must be a non-negative decimal number: "7" gives 8, while "7a" and "-1" give
  // none. The largest int is refused too, because adding 1 would overflow it.
  if (ec != std::errc() || at != end || id < 0 || id == std::numeric_limits<int>::max()) return std::nullopt;
  return id + 1;
}

std::string LeaderboardManager::PlainName(const std::string& text) {
  std::string out;
  // Compares bytes as unsigned. Where char is signed, the bytes of multi-byte UTF-8 letters are
  // negative and would otherwise be dropped along with the control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

void LeaderboardManager::Awake() { ClaimInstance(this); }
void LeaderboardManager::OnDestroy() { ReleaseInstance(this); }

void LeaderboardManager::Wire(const Parts& parts) {
  _parts = parts;
  // Dropping the old subscriptions first lets Wire run again without one press firing its handler
  // twice.
  _controls.Clear();
  for (int i = 0; i < TabCount; ++i)
    if (GromButton* tab = _parts.Tabs[static_cast<size_t>(i)])
      _controls += tab->OnClick.Subscribe(this, [this, i] { SelectedLeaderboard(i); });
  if (_parts.ChangeButton)
    _controls += _parts.ChangeButton->OnClick.Subscribe(this, [this] { ChangeLeaderboardPanelButtonPressed(); });
  if (_parts.BackButton)
    _controls += _parts.BackButton->OnClick.Subscribe(this, [this] { BackLeaderboardButtonPressed(); });
  if (_parts.CloseButton) _controls += _parts.CloseButton->OnClick.Subscribe(this, [this] { Close(); });
  if (_parts.Panel) _parts.Panel->SetActive(false);
  Apply();
}

// A page that arrives while the component is disabled is not appended here; SelectedLeaderboard
// can still read it from the responses the backend keeps.
void LeaderboardManager::OnEnable() {
  _subscriptions += OrbelFabManager::OnLoginUserResulted.Subscribe(
      this, [this](const OrbelFab::LoginResponse* reply) { StartLeaderboard(reply); });
  _subscriptions += OrbelFabManager::OnGetLeaderboardResulted.Subscribe(
      this, [this](const OrbelFab::GetLeaderboardResponse* page) { InitializeLeaderboards(page); });
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] {
    HeroesInitialize();
    SeasonalRewardsPanelInitialize();
  });
}

void LeaderboardManager::OnDisable() { _subscriptions.Clear(); }

void LeaderboardManager::Start() {
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance())
    menu->RegisterPanel(UIStateName, [this](GromButton* button) { Open(button); });
  OrbelFabManager* backend = OrbelFabManager::Instance();
  // The login may have finished before OnEnable subscribed, so an initialised backend is started
  // directly. Null will do as the reply because StartLeaderboard does not read its argument.
  if (backend && backend->IsInited) {
    StartLeaderboard(nullptr);
  } else {
    // The side panels come from the catalogue and the remote record, signed in or not.
    HeroesInitialize();
    SeasonalRewardsPanelInitialize();
  }
}

// Rebuilds the side panels even without a backend, then requests the cash board and the hero
// board. Their replies come back through OnGetLeaderboardResulted to InitializeLeaderboards.
void LeaderboardManager::StartLeaderboard(const OrbelFab::LoginResponse*) {
  HeroesInitialize();
  SeasonalRewardsPanelInitialize();
  OrbelFabManager* backend = OrbelFabManager::Instance();
  if (!backend || !backend->IsInited) return;
  backend->GetCashLeaderboard(1, CashBoard);
  backend->GetHeroLeaderboard(1, HeroBoard, "");
}

void LeaderboardManager::Open(GromButton*) {
  if (_parts.Panel) _parts.Panel->SetActive(true);
  _view.IsOpen = true;
  // Returns early when the all-time tab is already active or presses are held, which is why Open
  // calls Apply itself to pass the new IsOpen to the notices. With the initial ActiveTab of 0 the
  // switch goes through.
  SelectedLeaderboard(AllTimeTab);
  Apply();
}

void LeaderboardManager::Close() {
  if (_parts.Panel) _parts.Panel->SetActive(false);
  _view.IsOpen = false;
  Apply();
}

// Switches tabs using the responses the backend already holds and sends no request. A board that
// has not arrived is a null response, which AddRows skips, leaving the list empty.
void LeaderboardManager::SelectedLeaderboard(int index) {
  if (index < 0 || index >= TabCount) return;
  if (!_view.CanPress || index == _view.ActiveTab) return;
  // Held until TabScaled finishes, so presses during the tween are ignored, not queued.
  _view.CanPress = false;
  for (int i = 0; i < TabCount; ++i) {
    const bool selected = i == index;
    _view.TabSelected[static_cast<size_t>(i)] = selected;
    GromButton* tab = _parts.Tabs[static_cast<size_t>(i)];
    if (!tab) continue;
    if (selected)
      StartCoroutine(TabScaled(&tab->GetTransform()));
    else
      engine::tween::Scale(tab->GetTransform(), 1.0f, 0.2f);
  }
  // Without a tab to scale the press is taken at once.
  if (!_parts.Tabs[static_cast<size_t>(index)]) _view.CanPress = true;
  // Set before AddRows, which reads ActiveTab to choose between cash and plain scores. The list is
  // emptied as well, because AddRows only appends.
  _view.ActiveTab = index;
  ClearList();
  _view.NoticesAllowed = true;
  OrbelFabManager* backend = OrbelFabManager::Instance();
  switch (index) {
    case CashTab:
      _view.ChangeButtonShown = false;
      if (backend) AddRows(backend->CashResponse.get());
      break;
    case AllTimeTab:
      _view.ChangeButtonShown = true;
      _view.ChangeButtonPicture = 1;
      _view.ChangeButtonText = "Heroes";
      if (backend) AddRows(backend->AllTimeResponse.get());
      break;
    default:
      _view.ChangeButtonShown = true;
      _view.ChangeButtonPicture = 0;
      _view.ChangeButtonText = "Seasonal Reward";
      if (backend) AddRows(backend->SeasonResponse.get());
      break;
  }
  _view.ChangeButtonIconShown = true;
  _view.SelectedHeroShown = false;
  Apply();
}

// Runs as a coroutine: the lines after the await wait for the 0.2 s tween, and only then is the
// press lock from SelectedLeaderboard released.
engine::Routine LeaderboardManager::TabScaled(engine::Transform* tab) {
  co_await engine::tween::Scale(*tab, 1.3f, 0.2f);
  _view.CanPress = true;
  Apply();
}

// Opens the side view belonging to the active tab. The back button takes the place of the change
// button meanwhile, and BackLeaderboardButtonPressed reverses the swap. The cash tab has no side
// view, so the default case just shows the list.
void LeaderboardManager::ChangeLeaderboardPanelButtonPressed() {
  _view.NoticesAllowed = false;
  switch (_view.ActiveTab) {
    case SeasonTab:
      PanelOpened(BandsPanel);
      _view.BackButtonShown = true;
      _view.ChangeButtonShown = false;
      break;
    case AllTimeTab:
      PanelOpened(HeroesPanel);
      _view.BackButtonShown = true;
      _view.ChangeButtonShown = false;
      break;
    default:
      PanelOpened(ListPanel);
      break;
  }
  Apply();
}

void LeaderboardManager::BackLeaderboardButtonPressed() {
  _view.NoticesAllowed = true;
  _view.BackButtonShown = false;
  _view.ChangeButtonShown = true;
  PanelOpened(ListPanel);
  Apply();
}

void LeaderboardManager::PanelOpened(int index) {
  // The index selects from _parts.Panels, which holds three entries; anything else leaves the
  // shown panel as it is.
  if (index < 0 || index >= 3) return;
  _view.ShownPanel = index;
  Apply();
}

void LeaderboardManager::HeroButtonPressed(int heroIndex) {
  if (!_view.CanPress) return;
  if (heroIndex < 0 || static_cast<size_t>(heroIndex) >= _view.Heroes.size()) return;
  // A copy, so it stays valid whatever the calls below do to _view.Heroes.
  const HeroButtonView hero = _view.Heroes[static_cast<size_t>(heroIndex)];
  // Checked before any state changes, so a bad id leaves the list, the press lock and the open
  // panel untouched.
  const std::optional<int> backendId = BackendHeroId(hero.HeroID);
  if (!backendId) {
    engine::Debug::LogWarning(
        fmt::format("Leaderboard: the hero id \"{}\" is not a number; no board fetched", hero.HeroID));
    return;
  }
  // Released by InitializeLeaderboards, so a second hero cannot be picked while the first fetch is
  // running.
  _view.CanPress = false;
  ClearList();
  // The catalogue is in id order; an id past it shows no icon.
  _view.SelectedHeroShown = true;
  _view.SelectedHeroIcon.clear();
  GameDataManager* data = GameDataManager::Instance();
  if (data && hero.HeroIntID >= 0 && static_cast<size_t>(hero.HeroIntID) < data->CharacterDatas().size())
    _view.SelectedHeroIcon = data->CharacterDatas()[static_cast<size_t>(hero.HeroIntID)].CharacterIcon;
  _view.ChangeButtonIconShown = false;
  // Reuses the back button's path to leave the picker for the list, which is now empty. Its Apply
  // also reports zero rows to the notices, which brings their scroll offset back to 0.
  BackLeaderboardButtonPressed();
  if (ProcessingPanel* busy = ProcessingPanel::Instance()) {
    busy->SetProcessingPanelState(true, false);
    busy->SetProcessinngPanelInfo("Fetch Hero Leaderboard", false);
  }
  Apply();
  // The fetch last: a request that fails at once answers before it returns, and its answer closes
  // the overlay opened above.
  if (OrbelFabManager* backend = OrbelFabManager::Instance())
    backend->GetHeroLeaderboard(1, HeroBoard, std::to_string(*backendId));
}

// A null page still closes the overlay and frees the press lock; AddRows then adds nothing.
void LeaderboardManager::InitializeLeaderboards(const OrbelFab::GetLeaderboardResponse* page) {
  if (ProcessingPanel* busy = ProcessingPanel::Instance(); busy && busy->IsShown()) busy->CloseProcessingPanel();
  _view.CanPress = true;
  AddRows(page);
  Apply();
}

// Adds one _view.Rows entry and one object per row, keeping both lists at matching indexes.
// Existing rows stay, so a caller wanting a fresh list runs ClearList first.
void LeaderboardManager::AddRows(const OrbelFab::GetLeaderboardResponse* page) {
  if (!page) return;
  const std::string ownId = PlayerPrefsManager::PlayerOrbelFabID();
  const bool cash = _view.ActiveTab == CashTab;
  for (size_t p = 0; p < page->Data.size(); ++p) {
    const OrbelFab::LeaderboardResponseRow& row = page->Data[p];
    // Without the empty test, a player with no stored id would own any row whose QXId is empty
    // too.
    const bool owner = !ownId.empty() && row.QXId == ownId;
    RowView view;
    view.ObjectName = "Row/" + std::to_string(_view.Rows.size());
    // The own row takes its name from the local save, not from the page.
    view.Name = owner ? PlainName(LocalName()) : PlainName(row.UserResponse.DisplayName);
    view.Rank = std::to_string(p + 1);
    view.Score = ScoreText(row.MaxScore, cash);
    view.IsOwner = owner;
    const RowStyle style = StyleOf(static_cast<int>(p), owner);
    view.Badge = style.Badge;
    view.NameColor = style.NameColor;
    engine::GameObject* object =
        engine::GameObject::Create(view.ObjectName, _parts.ListContent ? &_parts.ListContent->GetTransform() : nullptr);
    engine::Text* name = Label(object, "Name");
    name->SetText(view.Name);
    if (!view.NameColor.empty()) name->SetColor(ColorOf(view.NameColor));
    Label(object, "Rank")->SetText(view.Rank);
    Label(object, "Score")->SetText(view.Score);
    auto* badge = engine::GameObject::Create("Badge", &object->GetTransform())->AddComponent<engine::Image>();
    badge->SetSprite(view.Badge < 0 ? "LeaderboardRankBg/default" : "LeaderboardRankBg/" + std::to_string(view.Badge));
    _rowObjects.emplace_back(object);
    _view.Rows.push_back(std::move(view));
  }
}

// Empties objects and view entries together so their indexes keep matching. The notices learn of
// the new row count at the next Apply.
void LeaderboardManager::ClearList() {
  for (auto& object : _rowObjects) engine::Destroy(object);
  _rowObjects.clear();
  _view.Rows.clear();
}

// The index counts the buttons built by HeroesInitialize, not catalogue entries; outside that
// range the result is null.
GromButton* LeaderboardManager::HeroButton(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _heroButtons.size()) return nullptr;
  return _heroButtons[static_cast<size_t>(index)].Get();
}

// Runs again on login and on loaded cloud data, so it first drops the old objects, buttons and
// press subscriptions; otherwise heroes would be listed twice.
void LeaderboardManager::HeroesInitialize() {
  for (auto& object : _heroObjects) engine::Destroy(object);
  _heroObjects.clear();
  _heroButtons.clear();
  _heroPresses.Clear();
  _view.Heroes.clear();
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return;
  for (const CharacterData& hero : data->CharacterDatas()) {
    if (!hero.IsReady) continue;
    HeroButtonView view;
    view.HeroID = hero.CharacterID;
    // Undoes the + 1 of BackendHeroId: "7" gives 8 and then 7. An id that is not a number gives 0
    // - 1 = -1, which matches no catalogue place.
    view.HeroIntID = BackendHeroId(hero.CharacterID).value_or(0) - 1;
    view.Icon = hero.CharacterIcon;
    view.Name = hero.CharacterName;
    // Counts the heroes added so far, so skipped ones leave no gap: if the catalogue's second hero
    // is not ready, the third gets index 1. HeroButtonPressed looks the hero up by this same
    // index.
    const int index = static_cast<int>(_view.Heroes.size());
    engine::GameObject* object = engine::GameObject::Create(
        "Hero/" + std::to_string(index), _parts.HeroContent ? &_parts.HeroContent->GetTransform() : nullptr);
    Label(object, "Name")->SetText(view.Name);
    auto* button = object->AddComponent<GromButton>();
    button->ClickSound = Enums::MainMenuSoundTypes::SectionSelect;
    _heroPresses += button->OnClick.Subscribe(this, [this, index] { HeroButtonPressed(index); });
    _heroObjects.emplace_back(object);
    _heroButtons.emplace_back(button);
    _view.Heroes.push_back(std::move(view));
  }
  Apply();
}

void LeaderboardManager::SeasonalRewardsPanelInitialize() {
  for (auto& object : _bandObjects) engine::Destroy(object);
  _bandObjects.clear();
  _view.Bands.clear();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return;
  const auto& bands = remote->LeaderboardSeasonalRewardData.LeaderboardSeasonalRewards;
  for (size_t b = 0; b < bands.size(); ++b) {
    BandView view;
    // The first three bands take pictures 0 to 2; all later ones share picture 3.
    view.Badge = b < 3 ? static_cast<int>(b) : 3;
    view.Rank = BandRankText(bands[b].MinRank, bands[b].MaxRank);
    const auto& rewards = bands[b].RewardContent.Reward;
    // Shows the first reward's amount only. The empty test is needed because front() on an empty
    // vector is undefined.
    view.Value = rewards.empty() ? "" : FloatText(rewards.front().MaxAmount);
    engine::GameObject* object = engine::GameObject::Create(
        "Band/" + std::to_string(b), _parts.BandContent ? &_parts.BandContent->GetTransform() : nullptr);
    Label(object, "Rank")->SetText(view.Rank);
    Label(object, "Value")->SetText(view.Value);
    _bandObjects.emplace_back(object);
    _view.Bands.push_back(std::move(view));
  }
  Apply();
}

// Writes the current _view to the widgets and skips unwired ones, so it may run before Wire and
// several times per press. Row, band and hero texts are not refreshed here; they are set when
// their objects are built.
void LeaderboardManager::Apply() {
  for (size_t k = 0; k < _parts.Panels.size(); ++k)
    if (_parts.Panels[k]) _parts.Panels[k]->SetActive(static_cast<int>(k) == _view.ShownPanel);
  if (_parts.ChangeButton) _parts.ChangeButton->GetGameObject().SetActive(_view.ChangeButtonShown);
  if (_parts.ChangeButtonText) _parts.ChangeButtonText->SetText(_view.ChangeButtonText);
  if (_parts.ChangeButtonIcon) {
    _parts.ChangeButtonIcon->GetGameObject().SetActive(_view.ChangeButtonIconShown);
    _parts.ChangeButtonIcon->SetSprite("LeaderboardChangeButtonIcon/" + std::to_string(_view.ChangeButtonPicture));
  }
  if (_parts.BackButton) _parts.BackButton->GetGameObject().SetActive(_view.BackButtonShown);
  if (_parts.SelectedHeroInfo) _parts.SelectedHeroInfo->SetActive(_view.SelectedHeroShown);
  if (_parts.SelectedHeroIcon) _parts.SelectedHeroIcon->SetSprite(_view.SelectedHeroIcon);
  // The pinned own-row notices follow the list while the ranking list is shown.
  if (_parts.Notices) {
    int own = -1;
    // Stops at the first own row. If there is none, own stays -1 and the notices stay hidden.
    for (size_t p = 0; p < _view.Rows.size() && own < 0; ++p)
      if (_view.Rows[p].IsOwner) own = static_cast<int>(p);
    _parts.Notices->SetList(static_cast<int>(_view.Rows.size()), own,
                            _view.IsOpen && _view.ShownPanel == ListPanel && _view.NoticesAllowed);
  }
}
