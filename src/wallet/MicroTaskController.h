#pragma once
// The micro-task panel: the welcome earning chain's five one-time tasks (first match, Google
// sign-in, the exchange's sign-up, the verified pay ID, the exchange's first trade), each claimed
// from the service, which decides it from its own facts. The panel walks the player through the
// three exchange tasks one after the other. The rules are pure functions over `Facts`; the panel's
// whole state is one `View`. The wallet's open and close requests (WalletPanelRequests) reach it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"
#include "records/WelcomeOfferData.h"

class MicroTaskController : public engine::Component, public engine::Singleton<MicroTaskController> {
 public:
  enum class MicroTaskType { FirstMatch = 0, Google = 1, Signup = 2, Verify = 3, FirstTrade = 4 };
  enum class Section { None, Signup, Verify, FirstTrade };
  enum class CardState { Scene, Locked, Completed, Claimable, Startable };

  // What the rules read: the welcome-offer record, the server's impact flags, the verified pay ID.
  struct Facts {
    WelcomeOfferData Offer;
    bool IsCorvaniSignup = false;
    bool IsFirstTransferComplete = false;
    bool HasVerifiedId = false;
  };
  struct Parts {
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> Filter;
    engine::Ref<engine::Text> TotalReward;
    engine::Ref<engine::GameObject> Sections[3];  // sign-up, verify, first trade
  };
  struct View {
    bool PanelShown = false;
    bool BlockerShown = false;
    Section Shown = Section::None;
    std::string TotalReward;
    std::array<CardState, 5> Cards{};
    int CurrentProcessingTask = -1;
    bool Expired = false;
    bool operator==(const View&) const = default;
  };

  static inline engine::Event<> OnMicroTaskExpired;

  static MicroTaskController* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // The state rules.
  static bool IsTaskLocked(const Facts& f, MicroTaskType type);
  static bool IsTaskEnded(const Facts& f, MicroTaskType type);
  static bool IsReadyToClaim(const Facts& f, MicroTaskType type);
  static bool IsReadyToStart(const Facts& f, MicroTaskType type);
  // The card's state: the first of locked, ended, ready to claim, ready to start that holds.
  static CardState CardOf(const Facts& f, MicroTaskType type);
  // The exchange section to show; None closes the panel (every exchange task is claimed).
  static Section ChooseSection(const Facts& f);
  // The headline: the configured prices' total ("$ 12.5"), as the service pays them.
  static std::string TotalRewardText(const std::vector<float>& prices);
  // An exchange link from remote configuration with the player's sub id: "?sub_id=" when the link
  // has no query yet, "&sub_id=" after one, the id percent-encoded; nothing for a link that is not
  // https.
  static std::optional<std::string> ExchangeLink(const std::string& base, const std::string& subId);
  // The facts as the records hold them now.
  static Facts CurrentFacts();

  void OpenPanel(bool isSudden);
  void CloseButtonPressed(bool activeTutorial);
  void InitializeTasks();
  void ActivatePanel(int panelIndex);
  // Sends the claim (once per press; a second press while one is out is ignored).
  void ClaimTask(int claimIndex, bool displayProcessingPanel);
  void SetRaycastBlockerState(bool state);
  void PanelExpired(bool activeTutorial);

  const View& State() const { return _view; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowSection(Section section);
  void Apply(const View& view);

  Parts _parts;
  View _view;
  bool _claimOut = false;
  engine::Subscriptions _subscriptions;
};
