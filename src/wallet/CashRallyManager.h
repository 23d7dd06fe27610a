#pragma once
// The cash rally: the ladder of game tasks from remote configuration, each paying dollars through
// the service's claim. Only the first unclaimed task is current and shows the service's count of
// it since the previous claim (the service decides every claim from its own facts, never the
// client's statistics); the next two are upcoming and the rest locked. While the exchange's welcome
// offer is open and a match was played, a card in fourth place leads to the micro tasks. A card
// completes only once the record read back holds its task; every answer closes the busy overlay,
// and one that paid nothing says why on the panel.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"
#include "remote/CashRallyData.h"
#include "services/CloudCodeManager.h"

namespace CashRally {

class CashRallyManager : public engine::Component, public engine::Singleton<CashRallyManager> {
 public:
  static inline engine::Event<> OnCashRallyInitialized;
  static inline engine::Event<> OnCashRallyPanelOpened;
  static inline engine::Event<> OnCashRallyTaskClaimed;
  static inline engine::Event<> OnCashRallyTaskClosed;
  static inline engine::Event<> OnCashRallyTaskGo;

  enum class Place { Current, Upcoming, Locked, LastUpcoming };
  struct CardView {
    int TaskID = 0;
    std::string Number;
    std::string DescriptionKey;  // with "CashRallyAmount" and "CashRallyMode"
    int Amount = 0;
    std::string Mode;
    std::string Reward;  // the price in the default number format
    Place At = Place::Locked;
    bool CommonShown = false, ProgressShown = false, ClaimShown = false, UpcomingShown = false, LockedShown = false;
    std::string ProgressText;  // "2 / 3"
    float Fill = 0;            // of the bar's full width, 0 to 1
    bool ReadyToClaim = false;
    bool operator==(const CardView&) const = default;
  };
  struct View {
    bool Shown = false;
    std::vector<CardView> Cards;
    bool CorvaniCard = false;
    std::string CorvaniNumber;
    size_t CorvaniPlace = 0;  // its place among the container's objects
    bool ClaimOut = false;
    std::string Fault;  // why the last claim paid nothing; empty otherwise
    bool operator==(const View&) const = default;
  };
  // What the cards are built from.
  struct Inputs {
    CashRallyData Rally;
    std::vector<int> Claimed;
    bool OfferOpen = false;
    int PlayedMatches = 0;
    // The service's count for its current task; none when it could not be read.
    std::optional<CloudCodeManager::CashRallyProgressReply> Progress;
    // Tasks seen ready once: they stay ready for the card's life.
    std::vector<int> SeenReady;
  };
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::GameObject> Container;
    engine::Ref<engine::Text> Fault;
  };

  static CashRallyManager* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  static View Compose(const Inputs& in);
  // The panel's words for a claim's answer: empty for a paid one.
  static std::string FaultText(int status);
  // The description key of a task ("CASH_RALLY_FIRST_TASK" for id 0).
  static std::string DescriptionKey(const CashRallyTask& task);

  // Rebuilds the cards from the record at once, and again with the service's count once WalletFlow
  // has read it.
  void InitializePanel();
  void UpdateTasks() { InitializePanel(); }
  void DisplayPanel();
  void ClosePanel();
  bool IsThereAnyClaimable() const;
  int TotalTaskCount() const { return static_cast<int>(_view.Cards.size()); }
  // The first task's card object (the menu tutorial points at it); none without cards.
  engine::GameObject* FirstTask() const;
  // The current card's claim button (any other card has none).
  void ClaimButtonPressed();
  void GoButtonPressed();
  void CorvaniOfferPanelPressed();

  const View& State() const { return _view; }
  // The last claim's status (0 before one).
  int LastClaimStatus() const { return _lastStatus; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void Start() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void ProgressRead(const std::optional<CloudCodeManager::CashRallyProgressReply>& progress);
  void ClaimAnswered(int status);
  void RecordReadBack();
  Inputs CurrentInputs() const;
  void Apply(const View& view);

  Parts _parts;
  View _view;
  std::optional<CloudCodeManager::CashRallyProgressReply> _progress;
  std::vector<int> _seenReady;
  std::optional<int> _claimingTask;
  int _lastStatus = 0;
  std::vector<engine::Ref<engine::GameObject>> _cardObjects;
  engine::Subscriptions _subscriptions;
};

}  // namespace CashRally
