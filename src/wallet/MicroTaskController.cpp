/*
 * Runs a panel of five reward tasks, from showing their state to claiming them. CurrentFacts reads
 * the saved records, a chain of pure functions turns them into card states and an open section,
 * and Apply puts the resulting view on the screen and keeps it in _view. Methods that change the
 * display copy _view, edit the copy and apply it, so a copy must not be held across a wait or a
 * raised request. Button presses raise requests whose answers return as events, and flags such as
 * _claimOut and _googleSignInOut connect an answer with the press before it.
 */
#include "wallet/MicroTaskController.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <utility>

#include "common/Utilities.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/sdk/UrlOpener.h"
#include "progression/LuckyWheelController.h"
#include "records/CloudSaveController.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudAuthManager.h"
#include "services/GoogleSignInManager.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/RemoteConfigDataManager.h"
#include "sound/SoundManager.h"
#include "wallet/CloudWalletController.h"
#include "wallet/CorvaniIDVerificationPanel.h"
#include "wallet/MicroTaskTimeController.h"
#include "wallet/WalletFlow.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletPanelControl.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletStartup.h"
#include "wallet/WalletValues.h"

namespace {

std::vector<float> Prices() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? remote->GameConfigData.MicroTaskPrices : std::vector<float>{};
}

// The index is the task's number. A price list that is missing or too short gives 0 instead of a
// read past its end.
float Price(int index) {
  std::vector<float> prices = Prices();
  return index >= 0 && static_cast<size_t>(index) < prices.size() ? prices[static_cast<size_t>(index)] : 0.0f;
}

// Without the manager, callers get a default-constructed config and need no null check of their
// own.
RemoteGameConfigData GameConfig() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? remote->GameConfigData : RemoteGameConfigData{};
}

void SessionEvent(const char* name) {
  if (PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session())
    session->SendMicroTaskAnalyticsData(name);
}

void TaskEvent(int step, float amount) {
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product()) product->CorvaniTask(step, amount);
}

bool GoogleSignedIn() {
  CloudAuthManager* auth = CloudAuthManager::Instance();
  return auth && auth->IsGoogleAuthenticated(false);
}

void MenuSound(Enums::MainMenuSoundTypes type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->UISoundPlay(type);
}

// The exchange sections of the three exchange tasks.
constexpr int kSectionTask[3] = {2, 3, 4};

}  // namespace

MicroTaskController* MicroTaskController::Create(engine::Transform& parent) {
  WalletFlow::Ensure();
  engine::GameObject* root = engine::GameObject::Create("MicroTaskPanel", &parent);
  // Kept inactive until the parts are built, since OnEnable subscribes to the buttons it finds in
  // _parts.
  root->SetActive(false);
  auto* panel = root->AddComponent<MicroTaskController>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

MicroTaskController::Parts MicroTaskController::BuildParts(engine::GameObject& root) {
  Parts parts;
  parts.Filter = engine::GameObject::Create("PanelFilter", &root.GetTransform());
  engine::GameObject* panel = engine::GameObject::Create("Panel", &root.GetTransform());
  parts.Panel = panel;
  parts.TotalReward =
      engine::GameObject::Create("TotalRewardText", &panel->GetTransform())->AddComponent<engine::Text>();
  const char* names[] = {"MicroTaskSignup", "MicroTaskVerify", "MicroTaskFirstTrade"};
  // Builds what the five cards have in common. GoButton stays unset here and is added below for
  // the first two cards only.
  auto card = [](engine::GameObject& parent, const char* name) {
    CardParts c;
    engine::GameObject* root = engine::GameObject::Create(name, &parent.GetTransform());
    c.Root = root;
    c.Header = engine::GameObject::Create("Header", &root->GetTransform());
    c.Info = engine::GameObject::Create("Info", &root->GetTransform());
    engine::GameObject* claim = engine::GameObject::Create("Claim", &root->GetTransform());
    c.Claim = claim;
    c.ClaimButton = claim->AddComponent<engine::Button>();
    c.Completed = engine::GameObject::Create("Completed", &root->GetTransform());
    c.Locked = engine::GameObject::Create("Locked", &root->GetTransform());
    c.Reward = engine::GameObject::Create("RewardText", &root->GetTransform())->AddComponent<engine::Text>();
    return c;
  };
  parts.Cards[0] = card(*panel, "MicroTaskFirstMatch");
  parts.Cards[1] = card(*panel, "MicroTaskGoogle");
  // As a child of the header, the go button disappears with it when one of these cards becomes
  // claimable or completed.
  for (int i : {0, 1})
    parts.Cards[i].GoButton =
        engine::GameObject::Create("GoButton", &parts.Cards[i].Header->GetTransform())->AddComponent<engine::Button>();
  // Section i holds the card of task kSectionTask[i], so section 0 carries card 2. Each section
  // starts at its collapsed height and info position, from which Expand moves it.
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* section = engine::GameObject::Create(names[i], &panel->GetTransform());
    parts.Sections[i] = section;
    parts.SectionRects[i] = section->AddComponent<engine::RectTransform>();
    parts.SectionRects[i]->SetSizeDelta({0, PanelInactiveHeight});
    parts.InfoBlocks[i] =
        engine::GameObject::Create("InfoBlock", &section->GetTransform())->AddComponent<engine::RectTransform>();
    parts.InfoBlocks[i]->SetAnchoredPosition({0, InfoInactiveY});
    parts.Cards[kSectionTask[i]] = card(*section, "Card");
  }
  // Has to follow the loop above, which creates the roots of cards 2 to 4.
  engine::GameObject& signup = *parts.Cards[2].Root;
  parts.SignupCheck = engine::GameObject::Create("CheckVerificationButton", &signup.GetTransform());
  parts.AlreadyHaveAccount = engine::GameObject::Create("AlreadyHaveAccountButton", &signup.GetTransform());
  engine::GameObject& verify = *parts.Cards[3].Root;
  parts.PayIdField =
      engine::GameObject::Create("CorvaniIDField", &verify.GetTransform())->AddComponent<engine::InputField>();
  parts.GetPayIdButton = engine::GameObject::Create("GetPayIDButton", &verify.GetTransform());
  parts.VerifyIdButton = engine::GameObject::Create("VerifyIDButton", &verify.GetTransform());
  parts.WrongIdImage = engine::GameObject::Create("WrongIdImage", &verify.GetTransform());
  parts.FirstTradeCheck = engine::GameObject::Create("CheckVerificationButton", &parts.Cards[4].Root->GetTransform());
  return parts;
}

// The exchange tasks open one after another, and it is the claim that unlocks the next one: a
// finished sign-up whose reward is not yet claimed still leaves Verify locked. A value outside the
// enum counts as locked.
bool MicroTaskController::IsTaskLocked(const Facts& f, MicroTaskType type) {
  switch (type) {
    case MicroTaskType::FirstMatch:
    case MicroTaskType::Google:
    case MicroTaskType::Signup:
      return false;
    case MicroTaskType::Verify:
      return !f.Offer.IsCorvaniSignupClaimed;
    case MicroTaskType::FirstTrade:
      return !f.Offer.IsAccountVerifyClaimed;
  }
  return true;
}

bool MicroTaskController::IsTaskEnded(const Facts& f, MicroTaskType type) {
  switch (type) {
    case MicroTaskType::FirstMatch:
      return f.Offer.IsFirstGameClaimed;
    case MicroTaskType::Google:
      return f.Offer.IsGoogleSignClaimed;
    case MicroTaskType::Signup:
      return f.Offer.IsCorvaniSignupClaimed;
    case MicroTaskType::Verify:
      // The claim alone does not end this task. If it is claimed but no verified ID is on record,
      // CardOf goes on to Startable and the player can enter the ID again.
      return f.HasVerifiedId && f.Offer.IsAccountVerifyClaimed;
    case MicroTaskType::FirstTrade:
      return f.Offer.IsFirstTransferClaimed;
  }
  return false;
}

// These facts stay true after the reward is claimed, so the answer means something only once
// IsTaskEnded has said no, as CardOf arranges.
bool MicroTaskController::IsReadyToClaim(const Facts& f, MicroTaskType type) {
  switch (type) {
    case MicroTaskType::FirstMatch:
      return f.Offer.IsFirstGamePlayed;
    case MicroTaskType::Google:
      return f.Offer.IsGoogleSignedIn;
    case MicroTaskType::Signup:
      return f.IsCorvaniSignup;
    case MicroTaskType::Verify:
      return f.HasVerifiedId && f.Offer.IsAccountVerified;
    case MicroTaskType::FirstTrade:
      return f.IsFirstTransferComplete;
  }
  return false;
}

// For the three exchange tasks this is the exact opposite of IsReadyToClaim, so an unlocked,
// unfinished one is either claimable or startable. The first two tasks are never startable and
// fall through to Scene.
bool MicroTaskController::IsReadyToStart(const Facts& f, MicroTaskType type) {
  switch (type) {
    case MicroTaskType::FirstMatch:
    case MicroTaskType::Google:
      return false;
    case MicroTaskType::Signup:
      return !f.IsCorvaniSignup;
    case MicroTaskType::Verify:
      return !f.HasVerifiedId || !f.Offer.IsAccountVerified;
    case MicroTaskType::FirstTrade:
      return !f.IsFirstTransferComplete;
  }
  return false;
}

// The order of the tests decides the state. A Google task both signed in and claimed is Completed;
// with the claim test first it would be offered for claiming again.
MicroTaskController::CardState MicroTaskController::CardOf(const Facts& f, MicroTaskType type) {
  if (IsTaskLocked(f, type)) return CardState::Locked;
  if (IsTaskEnded(f, type)) return CardState::Completed;
  if (IsReadyToClaim(f, type)) return CardState::Claimable;
  if (IsReadyToStart(f, type)) return CardState::Startable;
  return CardState::Scene;
}

// Picks the first exchange task that is not both done and claimed. With sign-up claimed and the ID
// verified but its reward open, that is Verify. None means all three are finished; the first two
// tasks play no part.
MicroTaskController::Section MicroTaskController::ChooseSection(const Facts& f) {
  if (!f.IsCorvaniSignup || !f.Offer.IsCorvaniSignupClaimed) return Section::Signup;
  if (!f.HasVerifiedId || !f.Offer.IsAccountVerified || !f.Offer.IsAccountVerifyClaimed) return Section::Verify;
  if (f.IsFirstTransferComplete && f.Offer.IsFirstTransferClaimed) return Section::None;
  return Section::FirstTrade;
}

MicroTaskController::CardView MicroTaskController::ComposeCard(CardState state, const std::string& reward,
                                                               bool expandable, const CardView& previous) {
  // Starts from the previous card because some states set only part of the flags; what they leave
  // out carries over.
  CardView c = previous;
  c.State = state;
  c.Reward = reward;
  c.CompletedBackground = false;
  c.Scale = 0.9f;
  switch (state) {
    case CardState::Locked:
      c.Header = c.Info = c.Claim = c.Completed = false;
      c.Locked = true;
      break;
    case CardState::Completed:
      c.Header = c.Info = c.Claim = c.Locked = false;
      c.Completed = c.CompletedBackground = true;
      break;
    case CardState::Claimable:
      // Cards inside a section keep their header as it was; the first two lose it, and with it
      // their go button.
      if (!expandable) c.Header = false;
      c.Info = c.Completed = c.Locked = false;
      c.Claim = true;
      c.Scale = 1;
      break;
    case CardState::Startable:
      c.Header = c.Info = true;
      c.Claim = c.Completed = c.Locked = false;
      c.Scale = 1;
      break;
    // Keeps the visibility of the previous card; only state, reward, background and scale are new.
    case CardState::Scene:
      break;
  }
  return c;
}

std::string MicroTaskController::RewardText(const std::vector<float>& prices, MicroTaskType type) {
  auto i = static_cast<size_t>(type);
  return "$" + WalletNumberText::General(i < prices.size() ? prices[i] : 0.0f);
}

std::string MicroTaskController::TotalRewardText(const std::vector<float>& prices) {
  // The 0.0f start makes the sum a float and is the result for an empty list.
  float total = std::accumulate(prices.begin(), prices.end(), 0.0f);
  return "$ " + WalletNumberText::General(total);
}

std::optional<std::string> MicroTaskController::ExchangeLink(const std::string& base, const std::string& subId) {
  if (base.rfind("https://", 0) != 0) {
    if (!base.empty()) engine::Debug::LogWarning("An exchange link that is not https is not opened");
    return std::nullopt;
  }
  static const char* const kHex = "0123456789ABCDEF";
  std::string encoded;
  // Read as unsigned char because a negative value would be undefined for isalnum and would index
  // kHex out of range.
  for (unsigned char c : subId) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      // The high and low four bits each give one hex digit: a blank is 0x20, so "a b" becomes
      // "a%20b". A character of several UTF-8 bytes is encoded byte by byte.
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  // A base that already has a query gets "&sub_id=7" for the ID 7, one without gets "?sub_id=7".
  return base + (base.find('?') == std::string::npos ? "?" : "&") + "sub_id=" + encoded;
}

// Reads the records afresh on each call, so callers see the latest claim or sign-in. A controller
// that is absent leaves its facts at their defaults.
MicroTaskController::Facts MicroTaskController::CurrentFacts() {
  Facts f;
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->WelcomeOfferDataController) f.Offer = hub->WelcomeOfferDataController->WelcomeOfferData.Data;
  if (hub && hub->ImpactDataController) {
    f.IsCorvaniSignup = hub->ImpactDataController->IsTaskCompleted(ImpactDataType::IsCorvaniSignup);
    f.IsFirstTransferComplete = hub->ImpactDataController->IsTaskCompleted(ImpactDataType::FirstTradeComplete);
  }
  f.HasVerifiedId = !WalletValues::VerifiedPayId().empty();
  return f;
}

void MicroTaskController::Awake() {
  if (Instance() && Instance() != this) engine::Debug::LogError("Multiple MicroTask controllers.");
  // The menu's: it leaves with the menu (kept across loads, it would keep the whole menu up).
  ClaimInstance(this);
}

void MicroTaskController::OnDestroy() { ReleaseInstance(this); }

void MicroTaskController::OnEnable() {
  _subscriptions += WalletPanelRequests::OnMicroTaskPanelOpenRequested.Subscribe(this, [this] { OpenPanel(false); });
  _subscriptions +=
      WalletPanelRequests::OnMicroTaskPanelCloseRequested.Subscribe(this, [this] { CloseButtonPressed(false); });
  _subscriptions += WalletFlow::OnMicroTaskClaimAnswered.Subscribe(
      this, [this](const std::string& index, int status) { ClaimAnswered(index, status); });
  // Record updates may arrive while the panel is closed; RefreshCards then does nothing, and
  // opening the panel draws the cards anew.
  _subscriptions += CloudSaveController::OnWelcomeOfferDataUpdated.Subscribe(this, [this] { RefreshCards(); });
  _subscriptions += CloudSaveController::OnImpactDataUpdated.Subscribe(this, [this] { RefreshCards(); });
  _subscriptions += CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
      this, [this](const CloudWalletController::IDVerificationResponse& r) { VerificationAnswered(r.status); });
  // The index is captured by value, so each button claims its own card and not the loop's last
  // one.
  for (int i = 0; i < 5; ++i)
    if (_parts.Cards[i].ClaimButton)
      _subscriptions +=
          _parts.Cards[i].ClaimButton->OnClick.Subscribe(this, [this, i] { ClaimCard(static_cast<MicroTaskType>(i)); });
  if (_parts.Cards[0].GoButton)
    _subscriptions += _parts.Cards[0].GoButton->OnClick.Subscribe(this, [this] { PlayFirstMatch(); });
  if (_parts.Cards[1].GoButton)
    _subscriptions += _parts.Cards[1].GoButton->OnClick.Subscribe(this, [this] { SignUpGoogle(); });
  _subscriptions += GoogleSignInManager::OnGoogleSignInResulted.Subscribe(
      this, [this](const sdk::GoogleUser* user) { GoogleSignInResulted(user != nullptr); });
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { RecordsLoaded(); });
  if (_parts.PayIdField)
    _subscriptions +=
        _parts.PayIdField->OnValueChanged.Subscribe(this, [this](const std::string& text) { PayIdFieldChanged(text); });
}

void MicroTaskController::OnDisable() { _subscriptions.Clear(); }

void MicroTaskController::OpenPanel(bool isSudden) {
  View view = _view;
  view.TotalReward = TotalRewardText(Prices());
  // A sudden opening leaves the blocker as it is; any other opening puts it up.
  view.BlockerShown = !isSudden || view.BlockerShown;
  view.PanelShown = true;
  // Must come before InitializeTasks, because RefreshCards returns at once while _view says that
  // the panel is hidden.
  Apply(view);
  // The welcome offer's countdown starts with the panel's first opening and keeps counting.
  if (!MicroTaskTimeController::Instance()) MicroTaskTimeController::Create(GetTransform());
  InitializeTasks();
}

// The info states are not reset, so a section that stood expanded is still expanded at the next
// opening and does not play its animation again.
void MicroTaskController::CloseButtonPressed(bool) {
  View view = _view;
  view.BlockerShown = false;
  view.PanelShown = false;
  view.Shown = Section::None;
  Apply(view);
}

// Opens the section of the first unfinished exchange task, or closes the panel when none is left.
void MicroTaskController::InitializeTasks() {
  Section section = ChooseSection(CurrentFacts());
  if (section == Section::None) {
    CloseButtonPressed(false);
    return;
  }
  ShowSection(section);
}

void MicroTaskController::ActivatePanel(int panelIndex) {
  // Any index other than 3 or 4 leads to the sign-up section.
  ShowSection(panelIndex == 4 ? Section::FirstTrade : panelIndex == 3 ? Section::Verify : Section::Signup);
}

void MicroTaskController::ShowSection(Section section) {
  CloudSaveController* hub = CloudSaveController::Instance();
  // The sign-up and first-trade sections read the welcome-offer record again (not waited for).
  if (section != Section::Verify) WalletPanelRequests::OnWelcomeOfferReadRequested.Raise();
  // Copied after the request above: if a handler answers at once and refreshes the cards, an
  // earlier copy would put the old ones back.
  View view = _view;
  view.Shown = section;
  view.SignupCheckShown = _isSignUpTryBefore;
  view.AlreadyHaveAccountShown = !_isSignUpTryBefore;
  view.FirstTradeCheckShown = _isFirstTradeTryBefore;
  Apply(view);
  RefreshCards();
  const int expanded = section == Section::Signup ? 0 : section == Section::Verify ? 1 : 2;
  // Collapses the other sections and expands this one; SetInfo ignores the call for a section
  // already expanded or on its way.
  for (int i = 0; i < 3; ++i) SetInfo(i, i == expanded);
  // A typed pay ID not verified yet: the pop-up asks to confirm it again.
  const bool typed =
      hub && hub->PlayerAuthDataController && !hub->PlayerAuthDataController->AuthData.Data.CorvaniPayID.empty();
  if (section == Section::Verify && !CurrentFacts().HasVerifiedId && typed)
    if (CorvaniIDVerificationPanel* popUp = CorvaniIDVerificationPanel::Instance()) popUp->DisplayPanel(true);
}

// Recomputes all five cards from the current records and, if a card claimed here has just become
// completed, schedules the move to the next section.
void MicroTaskController::RefreshCards() {
  if (!_view.PanelShown) return;
  Facts facts = CurrentFacts();
  std::vector<float> prices = Prices();
  View view = _view;
  bool moveOn = false;
  for (int i = 0; i < 5; ++i) {
    auto type = static_cast<MicroTaskType>(i);
    auto& card = view.Cards[static_cast<size_t>(i)];
    card = ComposeCard(CardOf(facts, type), RewardText(prices, type), i >= 2, card);
    // The exchange runs only for a completed card. A refresh that comes before the claim is on
    // record therefore leaves the flag set for a later one, and the move happens once.
    if (card.State == CardState::Completed && std::exchange(_skipNextTaskOnClaim[static_cast<size_t>(i)], false))
      moveOn = true;
  }
  Apply(view);
  if (moveOn) StartCoroutine(MoveOnAfterClaim());
}

engine::Routine MicroTaskController::MoveOnAfterClaim() {
  // The completed card stays in view for this delay before the next section is chosen from fresh
  // facts.
  co_await engine::WaitForSeconds(SkipDelaySeconds);
  InitializeTasks();
}

// Collapsing takes effect at once from any state, expanding starts a coroutine. The state in _view
// links the two: Expand gives up when it no longer reads Expanding.
void MicroTaskController::SetInfo(int section, bool expanded) {
  View view = _view;
  auto& info = view.Infos[static_cast<size_t>(section)];
  if (!expanded) {
    info = InfoState::Collapsed;
    if (_parts.InfoBlocks[section]) _parts.InfoBlocks[section]->SetAnchoredPosition({0, InfoInactiveY});
    if (_parts.SectionRects[section]) _parts.SectionRects[section]->SetSizeDelta({0, PanelInactiveHeight});
    Apply(view);
    return;
  }
  // Only a collapsed section starts to expand, so repeated calls do not start a second animation.
  if (info != InfoState::Collapsed) return;
  info = InfoState::Expanding;
  Apply(view);
  StartCoroutine(Expand(section));
}

engine::Routine MicroTaskController::Expand(int section) {
  // The layout of a section shown this frame exists only once the frame has ended.
  co_await engine::EndOfFrame{};
  engine::Ref<engine::RectTransform> block = _parts.InfoBlocks[section];
  engine::Ref<engine::RectTransform> rect = _parts.SectionRects[section];
  const bool standing = block && block->GetAnchoredPosition().y == InfoActiveY;
  MenuSound(standing ? Enums::MainMenuSoundTypes::OpenWelcomePrize : Enums::MainMenuSoundTypes::WelcomePrize);
  // Starts from where the block and section stand now instead of assuming the collapsed values.
  const float fromY = block ? block->GetAnchoredPosition().y : InfoInactiveY;
  const float fromH = rect ? rect->GetSizeDelta().y : PanelInactiveHeight;
  for (float t = 0; t < ExpandSeconds;) {
    co_await engine::NextFrame{};
    // Tested after the wait and before anything moves; otherwise this frame would overwrite the
    // positions that a collapse has just set.
    if (_view.Infos[static_cast<size_t>(section)] != InfoState::Expanding) co_return;  // collapsed meanwhile
    t += engine::Time::DeltaTime();
    // The cap ends the motion at the target and not beyond it. If ExpandSeconds were 0.5 and each
    // frame took 0.2, k would run 0.4, 0.8, 1.
    float k = std::min(1.0f, t / ExpandSeconds);
    if (block) block->SetAnchoredPosition({0, fromY + (InfoActiveY - fromY) * k});
    if (rect) rect->SetSizeDelta({0, fromH + (PanelActiveHeight - fromH) * k});
  }
  // Copied only after the last wait, since other methods may have applied views during the
  // animation.
  View view = _view;
  view.Infos[static_cast<size_t>(section)] = InfoState::Expanded;
  Apply(view);
}

// Sends one claim at a time: until ClaimAnswered clears _claimOut, further calls are dropped
// without a message, as are indexes outside 0 to 4.
void MicroTaskController::ClaimTask(int claimIndex, bool displayProcessingPanel) {
  if (claimIndex < 0 || claimIndex > 4 || _claimOut) return;
  if (displayProcessingPanel) WalletPanelRequests::ShowProcessing(false, "Claiming Task.");
  // Set before the request goes out. Set afterwards, it would overwrite the reset of an answer
  // given during the raise and block later claims.
  _claimOut = true;
  View view = _view;
  view.CurrentProcessingTask = claimIndex;
  Apply(view);
  WalletPanelRequests::OnMicroTaskClaimRequested.Raise(claimIndex);
}

void MicroTaskController::ClaimCard(MicroTaskType type) {
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    engine::Debug::Log("Check your internet connection. Cannot claim signup data");
    return;
  }
  if (IsTaskEnded(CurrentFacts(), type)) return;
  const int index = static_cast<int>(type);
  // ClaimTask would refuse as well, but without telling, and the line below would then mark a
  // claim that was not sent.
  if (_claimOut) return;
  ClaimTask(index, true);
  // Tells RefreshCards to move on once this card turns completed.
  _skipNextTaskOnClaim[static_cast<size_t>(index)] = true;
}

// Frees the next claim whatever the status, then follows the result: the first-trade task ends the
// whole offer, the others just have their cards redrawn.
void MicroTaskController::ClaimAnswered(const std::string& taskIndex, int status) {
  _claimOut = false;
  // Also when the call failed (status 0): the overlay never stays up without a way out.
  WalletPanelRequests::HideProcessing();
  // Status 422 takes the same path as 200; any other status, 0 included, skips the impact read and
  // the celebration.
  const bool paid = status == 200 || status == 422;
  // The exchange's facts behind tasks 2 and 4 are the service's: its impact record says them now.
  if (paid && (taskIndex == "2" || taskIndex == "4")) WalletPanelRequests::OnImpactReadRequested.Raise();
  if (taskIndex == "4" && paid) {
    // The celebration shows the dollars the service credited for the trade; the wheel grants nothing.
    LuckyWheelController* wheel = LuckyWheelController::Instance();
    if (!wheel) wheel = LuckyWheelController::Create(&WalletStartup::PopupRoot());
    if (wheel) wheel->ActivatePanel(Price(4));
    // The expiry is recorded and announced first, then the panel closes. No refresh is needed
    // because of the return.
    PanelExpired(false);
    CloseButtonPressed(false);
    return;
  }
  // The records were read back: the cards and the section follow them.
  if (_view.PanelShown) RefreshCards();
}

void MicroTaskController::PlayFirstMatch() {
  TaskEvent(5, Price(4));
  SessionEvent("microtask_firstmatch_go");
  WalletPanelRequests::OnFirstMatchPlayRequested.Raise();
}

void MicroTaskController::SignUpGoogle() {
  WalletPanelRequests::ShowProcessing(false, "PRC5");
  SessionEvent("microtask_google_go");
  // Set before the request, because GoogleSignInResulted ignores a result while the flag is down.
  _googleSignInOut = true;
  WalletPanelRequests::OnGoogleSignInRequested.Raise();
}

void MicroTaskController::GoogleSignInResulted(bool withUser) {
  // Drops results of sign-ins that were not started from the Google card.
  if (!_googleSignInOut) return;
  // The flag and the overlay both stay up on success; RecordsLoaded takes them down when the
  // records arrive.
  if (withUser) {
    // Signed in with Google: the cloud sign-in and the records' load follow.
    WalletPanelRequests::ShowProcessing(false, "PRC4");
    return;
  }
  _googleSignInOut = false;
  WalletPanelRequests::HideProcessing();
}

void MicroTaskController::RecordsLoaded() {
  // Only the load that follows a sign-in from the Google card.
  if (!std::exchange(_googleSignInOut, false)) return;
  const bool done = CurrentFacts().Offer.IsGoogleSignedIn;
  // Signed in with Google in this run: a link to the current player leaves the cloud player's
  // Google id unread until the next sign-in, so the sign-in's own mark counts too.
  GoogleSignInManager* google = GoogleSignInManager::Instance();
  const bool withGoogle = GoogleSignedIn() || (google && google->IsPlayerAuthnticated);
  // Reports the task only if the loaded record does not have it yet, so a player who had already
  // done it is not reported again.
  if (withGoogle && cloud::Authentication::IsSignedIn() && !done) WalletPanelRequests::OnGoogleTaskDone.Raise();
  WalletPanelRequests::HideProcessing();
  // The loaded records may belong to a further stage, so the section is chosen again.
  if (_view.PanelShown) InitializeTasks();
}

void MicroTaskController::SignUpCorvaniButtonPressed() {
  MarkSignUpTried();
  SessionEvent("microtask_kyc_go");
  TaskEvent(0, Price(2));
  OpenLink(GameConfig().CorvaniSignupURL);
}

// Swaps the two sign-up buttons now and keeps the flag, from which ShowSection makes the same
// choice the next time.
void MicroTaskController::MarkSignUpTried() {
  _isSignUpTryBefore = true;
  View view = _view;
  view.SignupCheckShown = true;
  view.AlreadyHaveAccountShown = false;
  Apply(view);
}

void MicroTaskController::CheckSignInStatus() {
  // The first press only opens the page. From the second on, the impact record is also read again
  // behind the overlay, and the cards follow when OnImpactDataUpdated is raised.
  if (_isCheckUrlOpened) {
    WalletPanelRequests::ShowProcessing(true, "PRC1");
    WalletPanelRequests::OnImpactReadRequested.Raise();
  }
  _isCheckUrlOpened = true;
  sdk::UrlOpener::OpenUrl(GameConfig().CorvaniCheckVerification);
}

void MicroTaskController::AlreadyUser() {
  WalletPanelRequests::OnBottomBarSelectRequested.Raise(4);
  // Only a player without a verified ID has the wallet page switched as well; the panel closes in
  // either case.
  if (!CurrentFacts().HasVerifiedId)
    if (WalletPanelControl* page = WalletPanelControl::Instance()) page->ForceActivatePanel(1);
  CloseButtonPressed(false);
}

void MicroTaskController::GoToCorvaniToGetID() {
  // Without a Google sign-in the player gets the sign-in prompt instead of the page, and has to
  // press again afterwards.
  if (!GoogleSignedIn()) {
    WalletPanelRequests::OnGoogleSignInPromptRequested.Raise();
    return;
  }
  sdk::UrlOpener::OpenUrl(GameConfig().CorvaniCopyID);
}

// Shows one button of the pair by the raw text, so blanks alone already bring up the verify
// button; VerifyCorvaniId trims them and then sends nothing.
void MicroTaskController::PayIdFieldChanged(const std::string& text) {
  View view = _view;
  view.GetPayIdShown = text.empty();
  view.VerifyIdShown = !text.empty();
  Apply(view);
}

// Checks the sign-in first and the trimmed ID second, so the two analytics events count only
// attempts that are really sent. The answer comes back through VerificationAnswered.
void MicroTaskController::VerifyCorvaniId() {
  if (!GoogleSignedIn()) {
    WalletPanelRequests::OnGoogleSignInPromptRequested.Raise();
    return;
  }
  std::string id = Utilities::GetTrimmedString(_parts.PayIdField ? _parts.PayIdField->GetText() : std::string());
  if (id.empty()) return;
  TaskEvent(2, Price(3));
  SessionEvent("microtask_verifyid_go");
  WalletPanelRequests::ShowProcessing(false, "PRC3");
  WalletPanelRequests::OnPayIdCheckRequested.Raise(id);
}

void MicroTaskController::VerificationAnswered(int status) {
  // With the panel hidden the result is left to the ID pop-up, which listens to the same event and
  // takes down the overlay itself.
  if (!_view.PanelShown) return;
  engine::Debug::Log("Id verification Resulted: {0}", status);
  WalletPanelRequests::HideProcessing();
  View view = _view;
  view.WrongIdShown = status != 200;
  Apply(view);
  // Switched off on the object, not in the view: a later Apply sets the info by the card's view
  // again.
  if (status == 200 && _parts.Cards[3].Info) _parts.Cards[3].Info->SetActive(false);
}

void MicroTaskController::LeadToFirstTrade() {
  // The flag serves later calls of ShowSection, the view below the one on screen now.
  _isFirstTradeTryBefore = true;
  View view = _view;
  view.FirstTradeCheckShown = true;
  Apply(view);
  SessionEvent("microtask_firsttrade_go");
  OpenLink(GameConfig().CorvaniFirstTrade);
}

// The impact record read again behind the overlay with its close button.
void MicroTaskController::CheckFirstTradeStatus() { WalletPanelRequests::OnFirstTradeCheckRequested.Raise(); }

// Passes the cloud player ID along as the sub_id. Nothing is opened when ExchangeLink refuses the
// address.
void MicroTaskController::OpenLink(const std::string& base) {
  if (auto link = ExchangeLink(base, cloud::Authentication::PlayerId())) sdk::UrlOpener::OpenUrl(*link);
}

void MicroTaskController::SetRaycastBlockerState(bool state) {
  View view = _view;
  view.BlockerShown = state;
  Apply(view);
}

// Apply draws nothing from Expired. It is stored in _view before the event is raised, so a handler
// already finds the panel marked as expired.
void MicroTaskController::PanelExpired(bool) {
  View view = _view;
  view.Expired = true;
  Apply(view);
  OnMicroTaskExpired.Raise();
}

// Writes the whole view on each call instead of the differences, so the objects follow _view
// whatever was changed on them directly. Parts that are unset are skipped.
void MicroTaskController::Apply(const View& view) {
  if (_parts.Filter) _parts.Filter->SetActive(view.BlockerShown);
  if (_parts.Panel) _parts.Panel->SetActive(view.PanelShown);
  if (_parts.TotalReward) _parts.TotalReward->SetText(view.TotalReward);
  // Sign-up shows all three, verify the last two, first trade only itself.
  const int first = view.Shown == Section::Signup ? 0 : view.Shown == Section::Verify ? 1 : 2;
  // With Verify shown, first is 1, so sections 1 and 2 are active and 0 is hidden; None hides all
  // three.
  for (int i = 0; i < 3; ++i)
    if (_parts.Sections[i]) _parts.Sections[i]->SetActive(view.Shown != Section::None && i >= first);
  for (int i = 0; i < 5; ++i) {
    const CardParts& p = _parts.Cards[i];
    const CardView& c = view.Cards[static_cast<size_t>(i)];
    if (p.Header) p.Header->SetActive(c.Header);
    if (p.Info) p.Info->SetActive(c.Info);
    if (p.Claim) p.Claim->SetActive(c.Claim);
    if (p.Completed) p.Completed->SetActive(c.Completed);
    if (p.Locked) p.Locked->SetActive(c.Locked);
    if (p.Reward) p.Reward->SetText(c.Reward);
    // The scale comes from ComposeCard: 1 for a claimable or startable card, 0.9 for the other
    // states.
    if (p.Root) p.Root->GetTransform().SetLocalScale(engine::Vector3::One() * c.Scale);
  }
  if (_parts.SignupCheck) _parts.SignupCheck->SetActive(view.SignupCheckShown);
  if (_parts.AlreadyHaveAccount) _parts.AlreadyHaveAccount->SetActive(view.AlreadyHaveAccountShown);
  if (_parts.FirstTradeCheck) _parts.FirstTradeCheck->SetActive(view.FirstTradeCheckShown);
  if (_parts.GetPayIdButton) _parts.GetPayIdButton->SetActive(view.GetPayIdShown);
  if (_parts.VerifyIdButton) _parts.VerifyIdButton->SetActive(view.VerifyIdShown);
  if (_parts.WrongIdImage) _parts.WrongIdImage->SetActive(view.WrongIdShown);
  _view = view;
}
