/*
 * Turns the rally's tasks, the claimed ids and the progress count into a View, and shows that view
 * on the panel. Compose works from its Inputs alone; CurrentInputs gathers them from the remote
 * data, the cloud records and this component's fields, and Apply writes the result to the objects
 * and keeps it as _view. A claim takes three steps: ClaimButtonPressed sets _claimingTask and
 * raises the request, ClaimAnswered handles the status, and RecordReadBack settles the claim
 * against the record. Only the last step announces a claimed task.
 */
#include "wallet/CashRallyManager.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "platform/engine/World.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"
#include "wallet/MicroTaskController.h"
#include "wallet/WalletFlow.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletPanelRequests.h"

namespace CashRally {

namespace {

bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// The root is inactive while the component is added and filled. It is activated only once _parts
// and an empty view are in place, so the panel starts out complete and hidden.
CashRallyManager* CashRallyManager::Create(engine::Transform& parent) {
  WalletFlow::Ensure();
  engine::GameObject* root = engine::GameObject::Create("CashRallyManager", &parent);
  root->SetActive(false);
  auto* manager = root->AddComponent<CashRallyManager>();
  manager->_parts = BuildParts(*root);
  manager->Apply(View{});
  root->SetActive(true);
  return manager;
}

CashRallyManager::Parts CashRallyManager::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("PanelContent", &root.GetTransform());
  parts.Content = content;
  parts.Container = engine::GameObject::Create("TaskContentParent", &content->GetTransform());
  parts.Fault = engine::GameObject::Create("FaultText", &content->GetTransform())->AddComponent<engine::Text>();
  return parts;
}

std::string CashRallyManager::DescriptionKey(const CashRallyTask& task) {
  // The id is tested before the type, so task 0 has its own text whatever its type is.
  if (task.TaskID == 0) return "CASH_RALLY_FIRST_TASK";
  switch (task.Type) {
    case CashRallyTaskTypes::Unlock:
      return "CASH_RALLY_TASK_UNLOCK_HEADER";
    case CashRallyTaskTypes::Play:
      return "CASH_RALLY_TASK_PLAY_HEADER";
    case CashRallyTaskTypes::Win:
      return "CASH_RALLY_TASK_WIN_HEADER";
    case CashRallyTaskTypes::TotalTrophy:
      return "CASH_RALLY_TASK_TROPHY_HEADER";
    case CashRallyTaskTypes::MaxTrophy:
      return "CASH_RALLY_TASK_MAXTROPHY_HEADER";
    case CashRallyTaskTypes::UnlockHero:
      return "CASH_RALLY_TASK_UNLOCKHERO_HEADER";
  }
  return "";
}

// Only 200 gives an empty text. A status without its own case, such as 429, gets the default
// sentence.
std::string CashRallyManager::FaultText(int status) {
  switch (status) {
    case 200:
      return "";
    case 403:
      return "The task is not finished yet.";
    case 422:
      return "This task was already claimed.";
    case 666:
      return "No answer from the server. Try again.";
    default:
      return "The claim failed. Try again later.";
  }
}

// Claimed tasks are dropped first, so positions count open tasks only: with tasks 0 to 5 listed in
// order and 0 and 1 claimed, task 2 is the current card at i = 0.
CashRallyManager::View CashRallyManager::Compose(const Inputs& in) {
  View view;
  std::vector<const CashRallyTask*> open;
  for (const CashRallyTask& t : in.Rally.Tasks)
    if (!Holds(in.Claimed, t.TaskID)) open.push_back(&t);
  const int count = static_cast<int>(open.size());
  const bool played = in.PlayedMatches > 0;
  view.CorvaniCard = in.OfferOpen && played;
  for (int i = 0; i < count; ++i) {
    const CashRallyTask& task = *open[static_cast<size_t>(i)];
    CardView card;
    card.TaskID = task.TaskID;
    // The exchange card takes number 4 once three tasks are open, so later tasks move up by one:
    // five open tasks are numbered 1, 2, 3, 5 and 6.
    card.Number = std::to_string(view.CorvaniCard && i > 2 ? i + 2 : i + 1);
    card.DescriptionKey = DescriptionKey(task);
    card.Amount = task.Amount;
    card.Mode = engine::EnumToString(task.Mode);
    card.Reward = WalletNumberText::General(task.Price);
    // Tested before the locked case, which would otherwise take the last card too. With six open
    // tasks, i = 3 and 4 are locked and i = 5 is LastUpcoming; with three, i = 2 is plain
    // Upcoming.
    if (count >= 4 && i >= count - 1) {
      card.At = Place::LastUpcoming;
      card.UpcomingShown = true;
    } else if (i >= 3) {
      card.At = Place::Locked;
      card.LockedShown = true;
    } else if (i >= 1) {
      card.At = Place::Upcoming;
      card.CommonShown = true;
    } else {
      card.At = Place::Current;
      card.CommonShown = true;
      // The service's count, when it is for this task; none reads as 0.
      int progress = in.Progress && in.Progress->TaskId == task.TaskID ? in.Progress->Progress : 0;
      const bool unlock = task.Type == CashRallyTaskTypes::Unlock;
      // An unlock task is a single step whatever its Amount, so it starts at "0 / 1" and is ready
      // at 1.
      const int target = unlock ? 1 : task.Amount;
      // Other tasks must reach their Amount: 2 of 3 is not ready, 3 of 3 is. An id in SeenReady
      // wins over the count, so a lower or missing count does not take the claim button away
      // again.
      card.ReadyToClaim = Holds(in.SeenReady, task.TaskID) || (unlock ? progress > 0 : progress >= task.Amount);
      card.ProgressText = std::to_string(progress) + " / " + std::to_string(target);
      // A target of 0 would divide by zero and counts as a full bar instead. 2 of 3 fills about
      // 0.67, and 5 of 3 is clamped to 1.
      card.Fill = target > 0 ? std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.0f, 1.0f) : 1.0f;
      card.ProgressShown = !card.ReadyToClaim;
      card.ClaimShown = card.ReadyToClaim;
    }
    view.Cards.push_back(card);
  }
  if (view.CorvaniCard) {
    // With two open tasks the exchange card is number 3 at index 2; with three or more it is
    // number 4 at index 3. The index counts container objects, not entries of Cards.
    view.CorvaniNumber = std::to_string(count > 2 ? 4 : count + 1);
    view.CorvaniPlace = static_cast<size_t>(std::min(count, 3));
  }
  return view;
}

// A missing source leaves its default: without a progress record nothing counts as claimed, and
// without the hub or its offer controller the offer counts as closed.
CashRallyManager::Inputs CashRallyManager::CurrentInputs() const {
  Inputs in;
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance()) in.Rally = remote->CashRallyRemoteData;
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->CashRallyProgressController)
    in.Claimed = hub->CashRallyProgressController->GetPlayerProgressData().value_or(std::vector<int>{});
  in.OfferOpen = hub && hub->WelcomeOfferDataController &&
                 !hub->WelcomeOfferDataController->WelcomeOfferData.Data.IsFirstTransferClaimed;
  in.PlayedMatches = PlayerPrefsManager::TotalPlayedMatchCount();
  in.Progress = _progress;
  in.SeenReady = _seenReady;
  return in;
}

void CashRallyManager::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { InitializePanel(); });
  _subscriptions += CloudSaveController::OnPlayerStatsUpdated.Subscribe(this, [this] { UpdateTasks(); });
  _subscriptions += CloudSaveController::OnCashRallyDataUpdated.Subscribe(this, [this] { RecordReadBack(); });
  _subscriptions += WalletFlow::OnCashRallyClaimAnswered.Subscribe(this, [this](int status) {
    // An answer that comes while no claim is out is ignored.
    if (_claimingTask) ClaimAnswered(status);
  });
  _subscriptions += WalletFlow::OnCashRallyProgressRead.Subscribe(
      this, [this](const std::optional<CloudCodeManager::CashRallyProgressReply>& p) { ProgressRead(p); });
}

void CashRallyManager::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  // Covers records that were loaded before OnEnable subscribed, whose load event this component
  // did not hear.
  if (hub && hub->IsLoadedData) InitializePanel();
}

void CashRallyManager::InitializePanel() {
  View now = Compose(CurrentInputs());  // at once from what is known, then with the service's count
  // An open panel stays open while its cards are built again.
  now.Shown = _view.Shown;
  Apply(now);
  // Raised after Apply, because ProgressRead carries values over from _view and should find the
  // new one.
  WalletPanelRequests::OnCashRallyProgressRequested.Raise();
}

void CashRallyManager::ProgressRead(const std::optional<CloudCodeManager::CashRallyProgressReply>& progress) {
  // An empty reply keeps the earlier count. Compose uses that count only while its TaskId matches
  // the current card.
  if (progress) _progress = progress;
  View view = Compose(CurrentInputs());
  // Compose leaves these three fields at their defaults. Without the copies, a refresh would close
  // an open panel and wipe the claim's state and message.
  view.Shown = _view.Shown;
  view.ClaimOut = _view.ClaimOut;
  view.Fault = _view.Fault;
  // Only the current card can be ready, so at most one id is added per read, and the check keeps
  // the ids unique.
  for (const CardView& c : view.Cards)
    if (c.ReadyToClaim && !Holds(_seenReady, c.TaskID)) _seenReady.push_back(c.TaskID);
  Apply(view);
  OnCashRallyInitialized.Raise();
}

void CashRallyManager::DisplayPanel() {
  View view = _view;
  view.Shown = true;
  Apply(view);
  OnCashRallyPanelOpened.Raise();
}

void CashRallyManager::ClosePanel() {
  // Listeners run before the view changes and still see Shown as true. DisplayPanel works the
  // other way round and raises its event after applying.
  OnCashRallyTaskClosed.Raise();
  View view = _view;
  view.Shown = false;
  Apply(view);
}

bool CashRallyManager::IsThereAnyClaimable() const {
  // Compose sets ReadyToClaim on the current card alone, so this is true only when the first card
  // can be claimed.
  return std::any_of(_view.Cards.begin(), _view.Cards.end(), [](const CardView& c) { return c.ReadyToClaim; });
}

void CashRallyManager::ClaimButtonPressed() {
  // A pending _claimingTask blocks a second press, so one claim is out at a time.
  if (_view.Cards.empty() || !_view.Cards.front().ReadyToClaim || _claimingTask) return;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const CashRallyTask* task = remote ? remote->CashRallyRemoteData.FindTask(_view.Cards.front().TaskID) : nullptr;
  if (!task) return;
  // Set before the request is raised, because answers are ignored while this is empty.
  _claimingTask = task->TaskID;
  View view = _view;
  view.ClaimOut = true;
  view.Fault.clear();
  Apply(view);
  WalletPanelRequests::ShowProcessing(false, "");
  WalletPanelRequests::OnCashRallyClaimRequested.Raise(task->TaskID, task->Price);
  engine::Debug::Log("Task Claim Button Pressed");
}

void CashRallyManager::ClaimAnswered(int status) {
  _lastStatus = status;
  // Whatever the answer, the overlay closes: a claim that paid nothing leaves its card claimable.
  WalletPanelRequests::HideProcessing();
  View view = _view;
  view.ClaimOut = false;
  view.Fault = FaultText(status);
  Apply(view);
  // For the five listed statuses the id stays until RecordReadBack takes it, and the claim button
  // does nothing meanwhile. Any other status, such as 500, frees the button here.
  if (status != 200 && status != 666 && status != 403 && status != 422 && status != 429) _claimingTask.reset();
}

void CashRallyManager::RecordReadBack() {
  if (!_claimingTask) {
    InitializePanel();
    return;
  }
  // Takes the id and clears it in one step, so the button is free again whether or not the record
  // holds the task.
  const int id = *std::exchange(_claimingTask, std::nullopt);
  CloudSaveController* hub = CloudSaveController::Instance();
  // The record decides here, not the status: a claim answered with 666 still counts as claimed
  // when its task is in the record.
  const bool held =
      hub && hub->CashRallyProgressController && hub->CashRallyProgressController->IsCashRallyTaskClaimed(id);
  if (held) {
    RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
    // A task that is no longer in the remote data is reported with a price of 0.
    const CashRallyTask* task = remote ? remote->CashRallyRemoteData.FindTask(id) : nullptr;
    // The dollars the task paid, as the service priced it.
    if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
      product->CashRallyClaim(0, id, task ? task->Price : 0.0f);
    OnCashRallyTaskClaimed.Raise();
    // This count belongs to the task just claimed, so it is dropped before the cards are rebuilt.
    _progress.reset();
  }
  InitializePanel();
}

engine::GameObject* CashRallyManager::FirstTask() const {
  if (_view.Cards.empty()) return nullptr;
  const size_t at = _view.CorvaniCard && _view.CorvaniPlace == 0 ? 1 : 0;
  return at < _cardObjects.size() ? _cardObjects[at].Get() : nullptr;
}

void CashRallyManager::GoButtonPressed() {
  engine::Debug::Log("Task Claim Go Pressed");
  OnCashRallyTaskGo.Raise();
}

void CashRallyManager::CorvaniOfferPanelPressed() {
  WalletPanelRequests::OnBottomBarSelectRequested.Raise(4);
  // The micro tasks open only if their controller exists, but this panel closes either way, and
  // ClosePanel raises the closed event.
  if (MicroTaskController* tasks = MicroTaskController::Instance()) tasks->OpenPanel(false);
  ClosePanel();
}

// Callers change a copy of _view and pass it in. Card objects are reused: the list grows or
// shrinks at its end to the needed size, then the texts are rewritten.
void CashRallyManager::Apply(const View& view) {
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  if (_parts.Fault) _parts.Fault->SetText(view.Fault);
  // One object per card and the exchange card, in the container's order.
  const size_t objects = view.Cards.size() + (view.CorvaniCard ? 1 : 0);
  if (_parts.Container) {
    while (_cardObjects.size() > objects) {
      engine::Destroy(_cardObjects.back().Get());
      _cardObjects.pop_back();
    }
    while (_cardObjects.size() < objects) {
      engine::GameObject* card = engine::GameObject::Create("Card", &_parts.Container->GetTransform());
      card->AddComponent<engine::Text>();
      _cardObjects.emplace_back(card);
    }
    // Advances for task cards only, so behind the exchange card the two indices differ by one:
    // with that card at place 3, object 4 shows Cards[3].
    size_t task = 0;
    for (size_t i = 0; i < _cardObjects.size(); ++i) {
      engine::Text* text = _cardObjects[i] ? _cardObjects[i]->GetComponent<engine::Text>() : nullptr;
      if (!text) continue;
      if (view.CorvaniCard && i == view.CorvaniPlace) {
        text->SetText(view.CorvaniNumber);
        continue;
      }
      const CardView& c = view.Cards[task++];
      text->SetText(c.Number + " " + c.DescriptionKey + " " + c.Reward + (c.ProgressShown ? " " + c.ProgressText : ""));
    }
  }
  _view = view;
}

}  // namespace CashRally
