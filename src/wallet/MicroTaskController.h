#pragma once
// The micro-task panel: the welcome earning chain's five one-time tasks (first match, Google
// sign-in, the exchange's sign-up, the verified pay ID, the exchange's first trade), each claimed
// from the service, which decides it from its own facts. The panel walks the player through the
// three exchange tasks one after the other. The rules are pure functions over `Facts`; the panel's
// whole state is one `View`: the five cards, the three exchange sections with their expandable info
// blocks, and the buttons of the sign-up, verify and first-trade cards. The wallet's open and close
// requests (WalletPanelRequests) reach it. A card's actions are the panel's: a view never pays.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputField.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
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
  // An exchange section's info block: collapsed at once, expanded over half a second.
  enum class InfoState { Collapsed, Expanding, Expanded };

  // One task's card (the five groups of objects it toggles, its background, scale and reward).
  struct CardParts {
    engine::Ref<engine::GameObject> Root, Header, Info, Claim, Completed, Locked;
    engine::Ref<engine::Text> Reward;
    engine::Ref<engine::Button> ClaimButton;
    // The start button of the first-match and Google cards (play, sign in with Google).
    engine::Ref<engine::Button> GoButton;
  };
  struct CardView {
    CardState State = CardState::Scene;
    std::string Reward;  // "$" and the configured price
    bool Header = true, Info = true, Claim = false, Completed = false, Locked = false;
    bool CompletedBackground = false;
    float Scale = 0.9f;
    bool operator==(const CardView&) const = default;
  };
  struct Parts {
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> Filter;
    engine::Ref<engine::Text> TotalReward;
    engine::Ref<engine::GameObject> Sections[3];  // sign-up, verify, first trade
    engine::Ref<engine::RectTransform> SectionRects[3];
    engine::Ref<engine::RectTransform> InfoBlocks[3];
    CardParts Cards[5];
    engine::Ref<engine::GameObject> SignupCheck, AlreadyHaveAccount, FirstTradeCheck;
    engine::Ref<engine::InputField> PayIdField;
    engine::Ref<engine::GameObject> GetPayIdButton, VerifyIdButton, WrongIdImage;
  };
  struct View {
    bool PanelShown = false;
    bool BlockerShown = false;
    Section Shown = Section::None;
    std::string TotalReward;
    std::array<CardView, 5> Cards{};
    std::array<InfoState, 3> Infos{};
    // The sign-up card's check button once its link was opened, the already-have-an-account button
    // before; the first-trade card's check button once its link was opened.
    bool SignupCheckShown = false, AlreadyHaveAccountShown = true, FirstTradeCheckShown = false;
    // The verify card: the get-pay-ID button while the field is empty, the verify button otherwise;
    // the refused-ID background after a refusal.
    bool GetPayIdShown = true, VerifyIdShown = false, WrongIdShown = false;
    int CurrentProcessingTask = -1;
    bool Expired = false;
    bool operator==(const View&) const = default;
  };

  // The scene's heights of a section and positions of its info block.
  static constexpr float PanelActiveHeight = 620, PanelInactiveHeight = 250;
  static constexpr float InfoActiveY = 100, InfoInactiveY = -400;
  static constexpr float ExpandSeconds = 0.5f;
  // The wait before the panel moves on from a card that turned completed after its claim.
  static constexpr float SkipDelaySeconds = 0.2f;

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
  // A card from its state (the first rule that holds); a card no rule decides keeps `previous` at
  // scale 0.9. An expandable card keeps its header when it turns claimable.
  static CardView ComposeCard(CardState state, const std::string& reward, bool expandable, const CardView& previous);
  // "$" and the price as configured ("$2.5"): every card, the first trade's too.
  static std::string RewardText(const std::vector<float>& prices, MicroTaskType type);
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

  // The cards' buttons. A claim is not sent without a network route, nor for a task already
  // claimed; the first-trade claim opens the lucky wheel once the service answered it as paid.
  void ClaimFirstMatch() { ClaimCard(MicroTaskType::FirstMatch); }
  void ClaimGoogleTask() { ClaimCard(MicroTaskType::Google); }
  void ClaimSignUpCorvani() { ClaimCard(MicroTaskType::Signup); }
  void ClaimIdVerifyTask() { ClaimCard(MicroTaskType::Verify); }
  void ClaimFirstTrade() { ClaimCard(MicroTaskType::FirstTrade); }
  // The first-match card: the selected mode is played (the menu starts it).
  void PlayFirstMatch();
  // The Google card: the interactive Google sign-in behind the busy overlay; once the records load
  // again signed in with Google, the task's done flag is set and the panel moves on.
  void SignUpGoogle();
  void SignUpCorvaniButtonPressed();
  void CheckSignInStatus();
  void AlreadyUser();
  void GoToCorvaniToGetID();
  void PayIdFieldChanged(const std::string& text);
  void VerifyCorvaniId();
  void LeadToFirstTrade();
  void CheckFirstTradeStatus();
  // The sign-up link was opened (the wallet's own sign-up button marks it too).
  void MarkSignUpTried();

  const View& State() const { return _view; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowSection(Section section);
  void RefreshCards();
  void ClaimCard(MicroTaskType type);
  void ClaimAnswered(const std::string& taskIndex, int status);
  void VerificationAnswered(int status);
  void GoogleSignInResulted(bool withUser);
  void RecordsLoaded();
  void SetInfo(int section, bool expanded);
  void OpenLink(const std::string& base);
  engine::Routine Expand(int section);
  engine::Routine MoveOnAfterClaim();
  void Apply(const View& view);

  Parts _parts;
  View _view;
  bool _claimOut = false;
  // A Google sign-in started from the Google card is out.
  bool _googleSignInOut = false;
  bool _isSignUpTryBefore = false, _isCheckUrlOpened = false, _isFirstTradeTryBefore = false;
  std::array<bool, 5> _skipNextTaskOnClaim{};
  engine::Subscriptions _subscriptions;
};
