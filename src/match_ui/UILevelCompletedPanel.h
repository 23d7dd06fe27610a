#pragma once
// The end of a hunt match as the local player sees it: the continue-or-victory choice offered when
// the local hero is the last one standing, then the result of the settled match: the place, score,
// trophies, battle tokens and dollars, the podium and the next steps. It shows what the match
// settlement decided and moves no money itself.
#include <string>

#include "match/MatchSettlement.h"
#include "match_ui/ResultPanelBase.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class UILevelCompletedPanel : public ResultPanelBase, public engine::Singleton<UILevelCompletedPanel> {
 public:
  // The choice's parts.
  struct Parts {
    engine::Ref<engine::GameObject> EndOrContinuePanel;
    engine::Ref<engine::GameObject> AdIconOnContinueButton;
    engine::Ref<engine::GameObject> ContinueButton;
    engine::Ref<engine::Text> VictoryOrContinueDesc;
    engine::Ref<engine::Text> RemTimeText;
  };
  // Everything the panel shows.
  struct View {
    bool ChoiceShown = false;
    bool ContinueShown = false;
    bool AdIconShown = false;
    std::string ChoiceText;
    std::string RemainingTimeText;
    int SelectedOption = -1;  // 1: victory taken
    bool WaitsForChest = false;
    bool ResultShown = false;
    std::string MatchId;
    int Place = -1;
    std::string Header;  // "Victory" or "Lose"; empty before a result
    std::string Score, RankNumber, RankLabel, Trophies, BattleTokens, Dollars;
    bool DollarLineShown = false;
    int RewardBlockHeight = 0;
    std::string AnimatorState;
    std::string CompletionType;
    bool PlayAgainShown = true;
    int Shows = 0;
    bool operator==(const View&) const = default;
  };

  // The panel object under `parent`, with its parts.
  static UILevelCompletedPanel* Create(engine::Transform& parent);
  const View& State() const { return _view; }

  void ActivateEndOrContinuePanel();
  void ContinueButtonPressed();
  void VictoryButtonPressed();
  void ContinueGameAfterRewardedAd();
  bool IsEarlyGameState() const;

  // Opens the due end-of-match chest first; otherwise shows the settled result.
  void ActivatePanel();
  void InitPanel();

  // The place's label ("#1".."#4"); empty, with a log line, outside the list.
  static std::string RankName(int place);
  // The header of a place: "Victory" for first and second, "Lose" for third and fourth.
  static const char* HeaderFor(int place) { return place > 1 ? "Lose" : "Victory"; }
  // The choice's description and buttons for the matches finished before and the early-game state.
  static std::string ChoiceText(int played, bool earlyGame);
  static bool ContinueShownFor(int played, bool earlyGame) { return earlyGame || played >= 2; }
  static bool AdIconShownFor(int played);
  // Play again is offered from the fourth hunt match on, unless co-op is open to the player (its
  // trophies reached and the tutorial done).
  static bool PlayAgainShownFor(int playCount, float bankTrophies, int coopMinTrophy, int tutorialState);

 protected:
  void GrantShown(const std::string& trophies, const std::string& battleTokens) override;
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  static Parts BuildParts(engine::Transform& root);
  void Build(const MatchEarnings& earnings);
  void Apply(const View& view);
  void SendAnalytics(const MatchEarnings& e);
  void SendLevelCompleteAnalytics(const MatchEarnings& e);

  Parts _parts;
  View _view;
  engine::Subscriptions _enabledSubscriptions;
};
