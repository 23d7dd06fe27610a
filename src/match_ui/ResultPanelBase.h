#pragma once
// What the four result panels share: the panel's parts, the podium view with the local hero's model,
// the celebration, the flying-money routine and its target, the rewarded-hero restore, the home and
// play-again buttons, the dollar text and the record of what the result showed. A result is built
// once per match id: a later show of the same match re-shows the panel and changes nothing.
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/Text.h"
#include "platform/engine/UIParticleImage.h"

class Player;

// Where the flying money goes.
enum class MoneyTarget { None, WalletCounter, PiggyBankAmount };
const char* MoneyTargetName(MoneyTarget target);

// What a built result showed, for the match report and the tests.
struct ResultSummary {
  std::string Panel;
  std::string MatchId;
  int Place = -1;
  std::string Header;  // "Victory", "Lose" or the mode's state text
  std::string Score, RankNumber, RankLabel, Trophies, BattleTokens, Dollars;
  bool DollarLineShown = false;
  int RewardBlockHeight = 0;
  std::string AnimatorState;
  std::string CompletionType;
  int Shows = 0;
};

class ResultPanelBase : public engine::Component {
 public:
  static constexpr int PanelWithCashSize = 444;
  static constexpr int PanelNoCashSize = 278;

  // A result was built (first show of a match id), with what it showed.
  static inline engine::Event<const ResultSummary&> OnResultBuilt;
  // The service answered the built match's end-of-match grant and the result now shows it.
  static inline engine::Event<const ResultSummary&> OnResultGrantShown;

  // Four decimals for the result panels, two for the intro tutorial ("en-US").
  static std::string DollarText(float amount, int decimals = 4);

  // The parts of the panel, created under `root` (headless).
  void CreateParts(engine::Transform& root);
  void SetGameSceneUIParent(engine::GameObject* hud) { _gameSceneUIParent = hud; }

  bool IsShown() const { return _panelContent && _panelContent->ActiveSelf(); }
  const ResultSummary& Summary() const { return _summary; }
  bool IsBuiltFor(const std::string& matchId) const { return !_builtMatchId.empty() && _builtMatchId == matchId; }

  // Shared mechanics.
  void SwitchToPodium();
  void SpawnPlayerModel(const std::string& state, int place);
  void CelebrationOfSuccesAnimationsStart(bool victoryOrLose, int place);
  void StartMoneyRoutine(MoneyTarget target);
  static void SelectedRewardedHeroControl();
  void HomeButtonPressed();
  void PlayAgainButton();
  void DisablePanel();

  engine::GameObject* CharacterModel() const { return _characterModel.Get(); }
  engine::UIParticleImage* MoneyParticles() const { return _moneyParticles.Get(); }
  MoneyTarget CurrentMoneyTarget() const { return _moneyTarget; }
  bool MoneyRoutineDone() const { return _moneyDone; }
  engine::GameObject* PlayAgainButtonObject() const { return _playAgainButton.Get(); }
  engine::Camera* PodiumCamera() const { return _camera.Get(); }
  float CashAnimationVfxDelay = 0.5f;
  float CashHandAnimationDelay = 0.5f;

 protected:
  // True when this show is the first of the current match id (and records it).
  bool BeginBuild(const std::string& panelName);
  void ShowContent();
  // The dollar line: shown with the amount, or hidden (the battle-token line, when the panel has
  // one, takes its place).
  void SetDollarLine(bool shown, const std::string& text);
  void FinishBuild();
  // The trophies and battle tokens of the match's end-of-match grant ("<match id>:ENDGAME") come from
  // the service's answer: empty until it answered, then what it credited ("0" when it refused).
  // FinishBuild shows the answer when the panel asked for it here before.
  void ShowGrantOf(const std::string& matchId, bool withPlus);
  virtual void GrantShown(const std::string& trophies, const std::string& battleTokens) {
    (void)trophies;
    (void)battleTokens;
  }
  static std::string CurrentMatchId();
  static Player* LocalHero();

  engine::Ref<engine::GameObject> _panelContent;
  engine::Ref<engine::GameObject> _gameSceneUIParent;  // the in-match HUD, hidden on the podium
  engine::Ref<engine::GameObject> _cashPrizeElements;
  engine::Ref<engine::GameObject> _battleTokenPrizeElements;
  engine::Ref<engine::RectTransform> _rewardsElements;
  engine::Ref<engine::Text> _scoreText, _currentRankText, _rankText, _gainedTrophyText, _gainedBatleTokenText,
      _gainedUSDText;
  engine::Ref<engine::Animator> _animation;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::GameObject> _championStage;
  engine::Ref<engine::GameObject> _characterModel;
  engine::Ref<engine::GameObject> _moneyParent;
  engine::Ref<engine::UIParticleImage> _moneyParticles;
  engine::Ref<engine::SkeletonAnimation> _moneyAttractionHand;
  engine::Ref<engine::GameObject> _playAgainButton;
  engine::Ref<engine::GameObject> _playAgainButtonEffect;
  engine::Ref<engine::GameObject> _header;
  std::vector<engine::Ref<engine::GameObject>> _stageParents;
  ResultSummary _summary;
  std::string _builtMatchId;
  MoneyTarget _moneyTarget = MoneyTarget::None;
  bool _moneyDone = false;

 private:
  bool ApplyGrantAnswer(bool raise);
  std::string _grantKey;
  bool _grantWithPlus = true;
  engine::Subscriptions _grantSubscription;
  engine::Routine MoneyAnimationStart(MoneyTarget target);
};
