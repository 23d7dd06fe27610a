#pragma once
// The menu tutorial: eleven steps made once with the main menu, one of them current. The stored
// progress (the first unfinished flag of the basic record), the played matches and the trophies
// choose the step when the menu starts; the step then follows what the panels tell it through the
// hooks of common/TutorialEvents.h and ends by setting and saving its flag. Two steps stand outside
// the order: the Grom wheel's (asked for by the wheel) and the piggy bank's (offered once per app
// run after a match that added savings). While a step of the order is pending (progress below 7)
// the offers stay hidden.
#include <memory>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "common/TutorialEvents.h"
#include "frontend/PlayerNameRule.h"
#include "frontend/tutorial/TutorialMenu.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"

class TutorialMaskController;
class TutorialDialogBoxManager;
class TutorialGoogleSignInPanel;
class TutorialStateMachine;
class TutorialNameEntry;
class TutNoneState;
class TutPlayerNameState;
class TutFirstGameState;
class TutBeastiaryState;
class TutTrophyState;
class TutSeasonPassState;
class TutWalletState;
class TutSurviveState;
class TutCoopState;
class TutGromWheelState;
class TutPiggyBankState;
class BasicCloudSaveDataController;

class TutorialBaseState {
 public:
  TutorialBaseState(Enums::TutorialStates id, TutorialStateMachine& machine)
      : CurrentState(id), PlyStateMachine(machine) {}
  virtual ~TutorialBaseState() = default;
  TutorialBaseState(const TutorialBaseState&) = delete;
  TutorialBaseState& operator=(const TutorialBaseState&) = delete;

  virtual void Enter() {}
  virtual void UpdateLogic() {}
  virtual void Exit() {}
  virtual void ChangeRelatedUISState(bool /*isActive*/) {}
  // Whether the step runs (its Enter started it and nothing has ended it).
  virtual bool IsActive() const { return false; }
  // The sub-step counter of a step that has one, else -1.
  virtual int SubStep() const { return -1; }

  const Enums::TutorialStates CurrentState;
  TutorialStateMachine& PlyStateMachine;
};

// What the menu tutorial sends to analytics (the product events and the named ones), also raised
// for whoever prints or checks the tutorial's course.
class TutorialAnalytics {
 public:
  enum class Kind { FeatureStart, FeatureStep, FeatureEnd, Named, Attribution };
  struct Sent {
    Kind What = Kind::Named;
    int FeatureId = 0;
    int Number = 0;  // step number or duration
    std::string Name;
  };
  static inline engine::Event<const Sent&> OnSent;
  static void FeatureStart(int id);
  static void FeatureStep(int id, int step);
  static void FeatureEnd(int id, double startTime);
  static void Named(const char* name);
  static void Attribution(const char* token);
};

class TutorialStateMachine : public engine::Component, public engine::Singleton<TutorialStateMachine> {
 public:
  // The panels' hooks: the same events every panel raises.
  static inline engine::Event<>& OnBeastiaryPanelOpened = TutorialEvents::OnBeastiaryPanelOpened;
  static inline engine::Event<engine::RectTransform*>& OnBeastiaryPanelScrolledToClaimable =
      TutorialEvents::OnBeastiaryPanelScrolledToClaimable;
  static inline engine::Event<int, int>& OnBeastiaryRewardClaimed = TutorialEvents::OnBeastiaryRewardClaimed;
  static inline engine::Event<>& OnBeastiaryPanelClosed = TutorialEvents::OnBeastiaryPanelClosed;
  static inline engine::Event<>& OnTrophyRoadOpen = TutorialEvents::OnTrophyRoadOpen;
  static inline engine::Event<>& OnTrophyRoadDisplayed = TutorialEvents::OnTrophyRoadDisplayed;
  static inline engine::Event<>& OnClaimRewardPressed = TutorialEvents::OnClaimRewardPressed;
  static inline engine::Event<int>& OnTrophyRoadRewardClaimed = TutorialEvents::OnTrophyRoadRewardClaimed;
  static inline engine::Event<>& OnTrophyRoadClosed = TutorialEvents::OnTrophyRoadClosed;
  static inline engine::Event<>& OnRewardClaimed = TutorialEvents::OnRewardClaimed;
  static inline engine::Event<>& OnSeasonPassButtonPressed = TutorialEvents::OnSeasonPassButtonPressed;
  static inline engine::Event<>& OnSeasonPassRewardsDisplayed = TutorialEvents::OnSeasonPassRewardsDisplayed;
  static inline engine::Event<int>& OnSeasonPassRewardClaimed = TutorialEvents::OnSeasonPassRewardClaimed;
  static inline engine::Event<>& OnSeasonPassButtonClosed = TutorialEvents::OnSeasonPassButtonClosed;
  static inline engine::Event<>& OnBottomHeroButtonPressed = TutorialEvents::OnBottomHeroButtonPressed;
  static inline engine::Event<>& OnHeroPanelInitialized = TutorialEvents::OnHeroPanelInitialized;
  static inline engine::Event<>& OnBottomEventsButtonPressed = TutorialEvents::OnBottomEventsButtonPressed;
  static inline engine::Event<>& OnRequiredHeroSelected = TutorialEvents::OnRequiredHeroSelected;
  static inline engine::Event<>& OnRequiredHeroConfirmed = TutorialEvents::OnRequiredHeroConfirmed;
  static inline engine::Event<>& OnHeroUpgraded = TutorialEvents::OnHeroUpgraded;
  static inline engine::Event<>& OnChangeModeButtonPressed = TutorialEvents::OnChangeModeButtonPressed;
  static inline engine::Event<>& GameModButtonPressed = TutorialEvents::GameModButtonPressed;

  static constexpr int NameLimit = static_cast<int>(PlayerNameRule::MaxCodePoints);

  // What chooses a step: the stored progress, the played matches M, the trophies T, and the two
  // remote thresholds.
  struct Gate {
    int Progress = -1;
    int Matches = 0;
    float Trophies = 0;
    int TrophyTutorialTrophyReq = 0;
    int SurviveMinTrophy = 0;
  };
  // The step for the gate (`None` when its gate fails).
  static Enums::TutorialStates ChooseStep(const Gate& gate);
  // The step whose dimming runs (`None`: nothing is dimmed).
  static Enums::TutorialStates DimmingStep(const Gate& gate);
  struct PiggyConditions {
    int MainMenuCountOnSession = 0;
    bool SavingGainedLastSession = false;
    bool DisplayedOnSession = false;
    bool PiggyTutorialComplete = false;
  };
  // 0 when the piggy check passes, else the first failing condition (1 to 4).
  static int FirstFailingPiggyCondition(const PiggyConditions& c);
  // The entry's counter for a kept name ("5/12"): its code points over the limit. Names are kept by
  // the shared rule, PlayerNameRule::Clean.
  static std::string NameCounter(const std::string& name);

  // The main menu's machine, with its overlays under `parent`.
  static TutorialStateMachine* Create(engine::Transform& parent);

  std::unique_ptr<TutNoneState> NoneState;
  std::unique_ptr<TutFirstGameState> FirstGameState;
  std::unique_ptr<TutTrophyState> TrophyState;
  std::unique_ptr<TutBeastiaryState> BeastiaryState;
  std::unique_ptr<TutSeasonPassState> SeasonPassState;
  std::unique_ptr<TutCoopState> CoopState;
  std::unique_ptr<TutSurviveState> EventsSurviveState;
  std::unique_ptr<TutPlayerNameState> PlayerNameState;
  std::unique_ptr<TutWalletState> WalletState;
  std::unique_ptr<TutGromWheelState> GromWheelState;
  std::unique_ptr<TutPiggyBankState> PiggyBankState;

  TutorialMaskController* Masks = nullptr;
  TutorialDialogBoxManager* DialogBoxController = nullptr;
  TutorialGoogleSignInPanel* Google = nullptr;
  TutorialNameEntry* NameEntry = nullptr;

  // The menu parts the steps dim, and the season-pass button (set by the menu's assembly).
  std::vector<engine::Ref<engine::GameObject>> FirstGameStateDisableUIs, FeastiaryStateDisableUIs,
      TrophyStateDisableUIs;
  engine::Ref<engine::CanvasGroup> SeasonPassButton;

  // The menu's panels; never null (the base answers for a menu without them).
  TutorialMenu& Menu() { return _menu ? *_menu : _missingMenu; }
  void SetMenu(TutorialMenu* menu) { _menu = menu; }
  // The same, kept for the machine's life (the menu scene's own).
  void OwnMenu(std::unique_ptr<TutorialMenu> menu) {
    _ownedMenu = std::move(menu);
    _menu = _ownedMenu.get();
  }

  TutorialStateMachine();
  ~TutorialStateMachine() override;

  void BeginCurrentTutorialState();
  TutorialBaseState* GetInitialState();
  void ChangeState(TutorialBaseState* newState);
  // Changes after `delay` game seconds, never inside this call (0: on a later frame).
  void LeadToState(TutorialBaseState* nextState, float delay);
  void DisableCurrentTutorialPhaseUIS();
  void DisableCurrentTutorialUIS();
  void ActivatePiggyBankTutorial();
  // True while the stored progress is below 7; false without a loaded record.
  static bool IsThereAnyActiveTutorial();
  void UpdateTextMaxLimit();

  // A menu part of the dimming lists as it is now: faded (its alpha below 1), locked (not
  // interactable) or hidden. Parts at full strength are left out.
  struct DimmedPart {
    std::string Name;
    float Alpha = 1;
    bool Interactable = true;
    bool Shown = true;
    bool operator==(const DimmedPart&) const = default;
  };
  std::vector<DimmedPart> DimmedParts() const;

  TutorialBaseState* CurrentState() const { return _current; }
  TutorialBaseState* StepOf(Enums::TutorialStates id) const;
  Gate ReadGate() const;

  // Record helpers for the steps: each setter is followed by a whole-record save, not awaited.
  static BasicCloudSaveDataController* Basic();
  static void SaveBasic();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Lead(TutorialBaseState* next, float delay);

  TutorialBaseState* _current = nullptr;
  TutorialBaseState* _exiting = nullptr;
  TutorialMenu* _menu = nullptr;
  std::unique_ptr<TutorialMenu> _ownedMenu;
  TutorialMenu _missingMenu;
  engine::Subscriptions _subscriptions;
};

// The name-entry panel of the player-name step: the input, its counter and the save button.
class TutorialNameEntry : public engine::Component {
 public:
  struct View {
    bool Shown = false;
    std::string Input;
    std::string Counter;
    bool operator==(const View&) const = default;
  };
  // Typed text and the save press (the scripted player and tests type and press through these).
  static inline engine::Event<const std::string&> OnNameChanged;
  static inline engine::Event<> OnSavePressed;

  static TutorialNameEntry* Create(engine::Transform& parent);
  const View& State() const { return _view; }
  void Show(bool shown);
  // Grows the inner panel to its full size over `seconds`.
  void ScaleIn(float seconds);
  float PanelScale() const;
  // Types into the input (the whole text typed so far): the field shows it as the name rule keeps
  // it, the counter follows.
  void Type(const std::string& text);
  const std::string& Typed() const { return _typed; }
  void PressSave() { OnSavePressed.Raise(); }

 private:
  void Apply(const View& view);
  engine::Ref<engine::GameObject> _panel;
  View _view;
  std::string _typed;
};
