/*
 * Builds and shows an end-of-match result and keeps a summary of what it displayed. A derived
 * panel calls BeginBuild, fills its texts and rows, asks for the grant with ShowGrantOf and ends
 * with FinishBuild, which reads the texts back and raises the built event. The grant may be
 * answered before or after that, so it reaches the screen either at once or through a later event.
 * The podium, celebration and money steps work on the parts made by CreateParts and skip those
 * that are missing.
 */
#include "match_ui/ResultPanelBase.h"

#include "common/CharacterData.h"
#include "common/GameDataManager.h"
#include "heroes/Player.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match_ui/GameSceneUIManager.h"
#include "match_ui/ResultHooks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "progression/RewardManager.h"
#include "records/PlayerPrefsManager.h"
#include "sound/SoundManager.h"

const char* MoneyTargetName(MoneyTarget target) {
  switch (target) {
    case MoneyTarget::WalletCounter:
      return "wallet counter";
    case MoneyTarget::PiggyBankAmount:
      return "piggy-bank amount";
    // None leaves the switch and shares the fallback name with values outside the enum.
    case MoneyTarget::None:
      break;
  }
  return "none";
}

std::string ResultPanelBase::DollarText(float amount, int decimals) { return engine::FormatNumber(amount, decimals); }

void ResultPanelBase::CreateParts(engine::Transform& root) {
  auto child = [](engine::Transform& parent, const char* name) { return engine::GameObject::Create(name, &parent); };
  engine::GameObject* content = child(root, "PanelContent");
  _panelContent = content;
  engine::Transform& c = content->GetTransform();
  engine::GameObject* rewards = child(c, "RewardsElements");
  _rewardsElements = rewards->AddComponent<engine::RectTransform>();
  _cashPrizeElements = child(rewards->GetTransform(), "CashPrizeElements");
  _battleTokenPrizeElements = child(rewards->GetTransform(), "BattleTokenPrizeElements");
  _gainedUSDText = child(_cashPrizeElements->GetTransform(), "GainedUSDText")->AddComponent<engine::Text>();
  // The trophy text hangs on the reward block itself, not on the cash or battle-token group, so it
  // stays visible whichever of the two SetDollarLine picks.
  _gainedTrophyText = child(rewards->GetTransform(), "GainedTrophyText")->AddComponent<engine::Text>();
  _gainedBatleTokenText =
      child(_battleTokenPrizeElements->GetTransform(), "GainedBattleTokenText")->AddComponent<engine::Text>();
  _scoreText = child(c, "ScoreText")->AddComponent<engine::Text>();
  _currentRankText = child(c, "CurrentRankText")->AddComponent<engine::Text>();
  _rankText = child(c, "RankText")->AddComponent<engine::Text>();
  engine::GameObject* header = child(c, "Header");
  header->AddComponent<engine::Image>()->SetSprite("header_victory");
  _header = header;
  _animation = content->AddComponent<engine::Animator>();
  _playAgainButton = child(c, "PlayAgainButton");
  _playAgainButtonEffect = child(_playAgainButton->GetTransform(), "PlayAgainButtonEffect");
  engine::GameObject* money = child(c, "MoneyParent");
  _moneyParent = money;
  _moneyParticles = child(money->GetTransform(), "MoneyParticle")->AddComponent<engine::UIParticleImage>();
  money->SetActive(false);
  engine::GameObject* hand = child(c, "MoneyAttractionHand");
  auto* skeleton = hand->AddComponent<engine::SkeletonAnimation>();
  skeleton->DefineAnimation("hand", 0.5f);
  _moneyAttractionHand = skeleton;
  hand->SetActive(false);
  // Camera and stage are children of the root, not of the content, so DisablePanel hides the texts
  // and buttons but leaves the podium as it is.
  engine::GameObject* cameraObj = child(root, "ResultCamera");
  _camera = cameraObj->AddComponent<engine::Camera>();
  cameraObj->SetActive(false);
  engine::GameObject* stage = child(root, "ChampionStage");
  _championStage = stage;
  for (int i = 0; i < 4; ++i)
    _stageParents.emplace_back(child(stage->GetTransform(), ("Stage" + std::to_string(i)).c_str()));
  content->SetActive(false);
}

// The running game's session id wins; the app's id serves once the GameManager is gone. With
// neither the id is empty, and BeginBuild then treats the show as a new result.
std::string ResultPanelBase::CurrentMatchId() {
  if (GameManager* gm = GameManager::Instance()) return gm->CurrentSessionID;
  MainApp* app = MainApp::Instance();
  return app ? app->SessionID() : std::string();
}

Player* ResultPanelBase::LocalHero() {
  MainApp* app = MainApp::Instance();
  return app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
}

// Counts the show in either case, but clears the summary only for a new match. For example,
// showing "a", "a", "b" returns true, false, true while Shows goes 1, 2, 3. The caller must skip
// its build steps on false, or the kept result would be overwritten.
bool ResultPanelBase::BeginBuild(const std::string& panelName) {
  const std::string matchId = CurrentMatchId();
  ++_summary.Shows;
  if (!_builtMatchId.empty() && _builtMatchId == matchId) return false;
  // The count is saved across the reset because it covers the panel's whole life, not one match.
  const int shows = _summary.Shows;
  _summary = ResultSummary{};
  _summary.Shows = shows;
  _summary.Panel = panelName;
  _summary.MatchId = matchId;
  _builtMatchId = matchId;
  return true;
}

void ResultPanelBase::ShowContent() {
  if (_panelContent) _panelContent->SetActive(true);
}

// Swaps the cash group for the battle-token group and sizes the block to match: 444 high with
// cash, 278 without. The summary's Dollars is written only when the line is shown, so it stays
// empty for a new result without cash.
void ResultPanelBase::SetDollarLine(bool shown, const std::string& text) {
  if (_cashPrizeElements) _cashPrizeElements->SetActive(shown);
  if (_battleTokenPrizeElements) _battleTokenPrizeElements->SetActive(!shown);
  const int height = shown ? PanelWithCashSize : PanelNoCashSize;
  if (_rewardsElements) _rewardsElements->SetHeight(static_cast<float>(height));
  if (shown && _gainedUSDText) _gainedUSDText->SetText(text);
  const char* state = shown ? "cos_start" : "cos_start_no_usd";
  if (_animation) _animation->Play(state);
  _summary.DollarLineShown = shown;
  _summary.RewardBlockHeight = height;
  _summary.AnimatorState = state;
  if (shown) _summary.Dollars = text;
}

void ResultPanelBase::ShowGrantOf(const std::string& matchId, bool withPlus) {
  _grantKey = matchId + ":ENDGAME";
  _grantWithPlus = withPlus;
  // A subscription left from an earlier match is dropped first, so its late answer cannot fill
  // this result.
  _grantSubscription.Clear();
  // An answer that is already there is shown without raising the grant event, since FinishBuild
  // reports it with the built result.
  if (ApplyGrantAnswer(false)) return;
  if (_gainedTrophyText) _gainedTrophyText->SetText("");
  if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("");
  GrantShown("", "");
  _grantSubscription += RewardManager::OnGrantAnswered.Subscribe(this, [this](const std::string& key) {
    // Answers for other grants arrive here too; the key filters them, and the subscription ends
    // once the right one is shown.
    if (key == _grantKey && ApplyGrantAnswer(true)) _grantSubscription.Clear();
  });
}

// Returns false and changes nothing while no answer exists for the key, so it can be tried again
// later.
bool ResultPanelBase::ApplyGrantAnswer(bool raise) {
  RewardManager* rewards = RewardManager::Instance();
  const RewardManager::GrantAnswer* answer = rewards ? rewards->AnswerFor(_grantKey) : nullptr;
  if (!answer) return false;
  const std::string prefix = _grantWithPlus ? "+" : "";
  // Fractions are cut, not rounded: an amount of 12.9 with the plus sign shows as "+12".
  const std::string trophies = prefix + std::to_string(engine::TruncToInt(answer->Amount(Enums::RewardType::Trophy)));
  const std::string tokens =
      prefix + std::to_string(engine::TruncToInt(answer->Amount(Enums::RewardType::BattleToken)));
  if (_gainedTrophyText) _gainedTrophyText->SetText(trophies);
  if (_gainedBatleTokenText) _gainedBatleTokenText->SetText(tokens);
  GrantShown(trophies, tokens);
  _summary.Trophies = trophies;
  _summary.BattleTokens = tokens;
  if (raise) OnResultGrantShown.Raise(_summary);
  return true;
}

// Call this last: the summary takes its score, rank and reward strings from the text parts as they
// stand now. A grant still unanswered is recorded as empty and filled in later by
// ApplyGrantAnswer.
void ResultPanelBase::FinishBuild() {
  if (_scoreText) _summary.Score = _scoreText->GetText();
  if (_currentRankText) _summary.RankNumber = _currentRankText->GetText();
  if (_rankText) _summary.RankLabel = _rankText->GetText();
  if (_gainedTrophyText) _summary.Trophies = _gainedTrophyText->GetText();
  if (_gainedBatleTokenText) _summary.BattleTokens = _gainedBatleTokenText->GetText();
  OnResultBuilt.Raise(_summary);
}

void ResultPanelBase::SwitchToPodium() {
  // The match camera goes off before the podium camera comes on, so the two do not draw over each
  // other.
  if (engine::Camera* main = engine::Camera::Main()) main->GetGameObject().SetActive(false);
  if (_gameSceneUIParent) _gameSceneUIParent->SetActive(false);
  if (_camera) _camera->GetGameObject().SetActive(true);
}

// Puts the local hero's model on the podium, in the given animation state if there is one. Without
// a hero or its character data nothing is spawned, and CelebrationOfSuccesAnimationsStart then
// does nothing either.
void ResultPanelBase::SpawnPlayerModel(const std::string& state, int place) {
  if (!_championStage) return;
  Player* hero = LocalHero();
  const CharacterData* data = hero ? hero->GetCharacterData() : nullptr;
  if (!data) return;
  // A place of -1 is allowed: the model appears and no step is hidden.
  if (place < -1) return;
  engine::Transform& stage = _championStage->GetTransform();
  engine::GameObject* model = engine::Templates::Has(data->CharacterModel)
                                  ? engine::Templates::Instantiate(data->CharacterModel, &stage)
                                  : engine::GameObject::Create(data->CharacterModel, &stage);
  if (!model) return;
  _characterModel = model;
  engine::Animator* animator = model->GetComponent<engine::Animator>();
  if (!animator) animator = model->AddComponent<engine::Animator>();
  if (!state.empty()) animator->Play(state);
  // Places count from 0, so place 2 hides Stage0 and Stage1, and place 0 hides none.
  if (place >= 0) {
    // The hero stands on its place's step; the steps of the places above it are hidden.
    for (size_t i = 0; i < _stageParents.size() && static_cast<int>(i) < place; ++i)
      if (_stageParents[i]) _stageParents[i]->SetActive(false);
  }
}

// Needs the model from SpawnPlayerModel. With victoryOrLose false the hero just idles, with no
// sound.
void ResultPanelBase::CelebrationOfSuccesAnimationsStart(bool victoryOrLose, int place) {
  if (!_characterModel) return;
  engine::Animator* animator = _characterModel->GetComponent<engine::Animator>();
  if (!animator) return;
  animator->Play("MenuIdle");
  if (!victoryOrLose) return;
  // Places 0 and 1 celebrate, as does -1 for no place; from 2 on the hero plays the losing pose
  // and sound.
  const bool lose = place > 1;
  animator->SetBool(lose ? "Lose" : "Victory", true);
  if (SoundManager* sound = SoundManager::Instance())
    sound->UISoundPlay(lose ? Enums::MainMenuSoundTypes::LevelCompleteDefeat
                            : Enums::MainMenuSoundTypes::LevelCompleteVictory);
}

void ResultPanelBase::StartMoneyRoutine(MoneyTarget target) {
  _moneyTarget = target;
  _moneyDone = false;
  StartCoroutine(MoneyAnimationStart(target));
}

// With the default delays the hand appears after 0.5 seconds and the money starts after 1 second.
engine::Routine ResultPanelBase::MoneyAnimationStart(MoneyTarget target) {
  co_await engine::WaitForSeconds(CashAnimationVfxDelay);
  if (_moneyAttractionHand) {
    _moneyAttractionHand->GetGameObject().SetActive(true);
    _moneyAttractionHand->SetAnimation(0, "hand", false);
  }
  co_await engine::WaitForSeconds(CashHandAnimationDelay);
  if (_moneyParent) {
    const char* name = target == MoneyTarget::WalletCounter     ? "BankDataText"
                       : target == MoneyTarget::PiggyBankAmount ? "UIPiggyBankAmount"
                                                                : nullptr;
    engine::GameObject* counter = name ? engine::FindObjectByName(name) : nullptr;
    // The emitters are still inactive here, so the search must include inactive children. Their
    // target is set before activation so that no particle starts without it; it is null when there
    // is no target or its counter is not in the scene.
    for (engine::UIParticleImage* p : _moneyParent->GetComponentsInChildren<engine::UIParticleImage>(true))
      p->SetAttractorTarget(counter ? &counter->GetTransform() : nullptr);
    _moneyParent->SetActive(true);
    if (_moneyParticles) _moneyParticles->Play();
  }
  // Set even when parts are missing, so a waiting caller is not stuck. It means the particles were
  // started, not that they have landed.
  _moneyDone = true;
}

void ResultPanelBase::SelectedRewardedHeroControl() {
  const int last = PlayerPrefsManager::LastSelectedHero();
  // -1 means no earlier hero is waiting to be restored. Writing it back below makes a second call
  // harmless.
  if (last == -1) return;
  PlayerPrefsManager::SetSelectedPlayer(last);
  PlayerPrefsManager::SetLastSelectedHero(-1);
}

void ResultPanelBase::HomeButtonPressed() {
  engine::Debug::Log("Result panel: home");
  // The ad controller's step restarts its wait timers; it shows no interstitial.
  if (ResultHooks::IsAdReadyAndParsed && ResultHooks::IsAdReadyAndParsed() && ResultHooks::DisplayAd)
    ResultHooks::DisplayAd();
  // The scene's interface manager takes over the way home when present; the steps below are the
  // fallback without it.
  if (GameSceneUIManager* ui = GameSceneUIManager::Instance()) {
    ui->HomeButtonPressed();
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    engine::SceneManager::LoadScene("MainMenu");
    return;
  }
  // The quests are completed while the player is still connected, before the hero can go away with
  // the session.
  if (Player* hero = LocalHero()) hero->QuestsComplete();
  gm->DisconnectPlayer();
}

void ResultPanelBase::PlayAgainButton() {
  engine::Debug::Log("Result panel: play again");
  if (GameManager* gm = GameManager::Instance()) gm->PlayAgain();
  DisablePanel();
}

// The built match id is kept, so showing the same match again brings this content back without a
// rebuild.
void ResultPanelBase::DisablePanel() {
  if (_panelContent) _panelContent->SetActive(false);
}
