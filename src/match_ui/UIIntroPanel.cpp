/*
 * Builds the intro banner's object tree, picks a title from the game mode and plays the timed
 * sequence that ends in the game start event. CreateInScene wires the parts and installs a
 * callback for the camera; the callback reaches DisplayPanel, which runs Banner as a coroutine.
 * Start has to run before the banner plays, because it caches the text component and chooses the
 * title that Banner writes. Both analytics senders run between the fade-out and the start event.
 */
#include "match_ui/UIIntroPanel.h"

#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "match/CameraController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MapManager.h"
#include "match/MatchRecords.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"
#include "records/PlayerPrefsManager.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/TextLocalizationManager.h"
#include "sound/SoundManager.h"

namespace {
// Without a MainApp the mode is None, so the switches below take their default branch: the title
// becomes the HUN1 term and no mode-specific event is sent.
Enums::GameMode CurrentMode() {
  MainApp* app = MainApp::Instance();
  return app ? app->CurrentGameMode() : Enums::GameMode::None;
}
// Asks with the empty PlayerRef and treats the answer as the local participant. It is null without
// an app, so the result needs a check before use.
PlayerNetworkObject* LocalParticipant() {
  MainApp* app = MainApp::Instance();
  return app ? app->GetPlayerNetworkData(net::PlayerRef::None()) : nullptr;
}
}  // namespace

// The parts are assigned after AddComponent returns, so Awake must not rely on them; Start is the
// first method to read them.
UIIntroPanel* UIIntroPanel::CreateInScene() {
  engine::GameObject* go = engine::GameObject::Create("UIIntroPanel");
  auto* panel = go->AddComponent<UIIntroPanel>();
  engine::GameObject* banner = engine::GameObject::Create("IntroBanner", &go->GetTransform());
  panel->_panelTransform = &banner->GetTransform();
  panel->_panelCanvasGroup = banner->AddComponent<engine::CanvasGroup>();
  panel->_shineImage = &engine::GameObject::Create("Shine", &banner->GetTransform())->GetTransform();
  engine::GameObject* title = engine::GameObject::Create("HuntText", &banner->GetTransform());
  title->AddComponent<engine::Text>();
  panel->_huntText = &title->GetTransform();
  // Only the banner child is hidden. The root carrying this component stays active, so Start and
  // the coroutine can run while nothing is shown.
  banner->SetActive(false);
  // The camera hands the match start to the banner once the gameplay tutorial is done.
  CameraController::IntroBanner = [] {
    // Looks the panel up on each call instead of capturing the pointer: OnDestroy releases the
    // instance, so a callback that outlives the panel returns false. False tells the caller that
    // no banner will play and that no start event will come from here.
    UIIntroPanel* intro = Instance();
    if (!intro) return false;
    intro->DisplayPanel();
    return true;
  };
  return panel;
}

// When the claim fails, the whole duplicate object is destroyed, not just the component, and the
// first panel remains the instance.
void UIIntroPanel::Awake() {
  if (!ClaimInstance(this)) engine::Destroy(&GetGameObject());
}

void UIIntroPanel::OnDestroy() { ReleaseInstance(this); }

void UIIntroPanel::Start() {
  if (_huntText) _introText = _huntText->GetGameObject().GetComponent<engine::Text>();
  SetDisplayText();
}

// Called once, from Start, so the mode has to be settled by then; a later change would not alter
// the title.
void UIIntroPanel::SetDisplayText() {
  _textToDisplay.clear();
  // Until the gameplay tutorial is completed the title stays empty and the shine is switched off.
  if (!MatchRecords::IsGamePlayCompleted()) {
    if (_shineImage) _shineImage->GetGameObject().SetActive(false);
    return;
  }
  TextLocalizationManager* i18n = TextLocalizationManager::Instance();
  // Without the localization manager the key itself is displayed, so a co-op match would read
  // "PRO2" instead of a blank.
  auto term = [i18n](const char* key) { return i18n ? i18n->GetKeyTranslation(key) : std::string(key); };
  switch (CurrentMode()) {
    case Enums::GameMode::Coop:
      _textToDisplay = term("PRO2");
      break;
    case Enums::GameMode::SurvivorIO:
      _textToDisplay = "Survive";
      break;
    case Enums::GameMode::BounterHunter:
      _textToDisplay = "Bounty Hunter";
      break;
    // Hunt has no case of its own; it shares this title with None.
    default:
      _textToDisplay = term("HUN1");
      break;
  }
}

// Returns before the banner has finished. Callers learn of the end through OnGameStarted or
// IsRunning.
void UIIntroPanel::DisplayPanel() { StartCoroutine(Banner()); }

// With every part present the sequence takes about 1.5 s: 0.25 fade in, 1 hold, 0.25 fade out.
// Without a canvas group both fades drop out and only the hold delays the match start.
engine::Routine UIIntroPanel::Banner() {
  _running = true;
  if (_introText) _introText->SetText(_textToDisplay);
  if (SoundManager* sound = SoundManager::Instance()) sound->GameplaySoundPlay(Enums::GameplaySoundTypes::GameStart);
  // Alpha and title scale are zeroed before the object is activated, so no frame shows the banner
  // at full size.
  if (_panelCanvasGroup) _panelCanvasGroup->SetAlpha(0);
  if (_huntText) _huntText->SetLocalScale({0, 0, 0});
  if (_panelTransform) _panelTransform->GetGameObject().SetActive(true);
  // Not awaited: the turn lasts 2.5 s, longer than the whole banner, so the shine is still moving
  // during the fade-out.
  if (_shineImage)
    engine::tween::LocalRotate(*_shineImage, {0, 0, 60}, 2.5f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear);
  if (_panelCanvasGroup) co_await engine::tween::Fade(*_panelCanvasGroup, 1, 0.25f).WaitForCompletion();
  // Runs beside the wait below; both last one second, so the bounce settles as the hold ends.
  if (_huntText) engine::tween::Scale(*_huntText, 1.0f, 1).SetEase(engine::Ease::OutBounce);
  co_await engine::WaitForSeconds(1);
  if (_huntText) engine::tween::Scale(*_huntText, 0.0f, 0.25f).SetEase(engine::Ease::InBounce);
  if (_panelCanvasGroup) co_await engine::tween::Fade(*_panelCanvasGroup, 0, 0.25f).WaitForCompletion();
  // Both reports go out before the start event, so they read state its listeners have not yet
  // touched. IsRunning is also false again by the time those listeners run.
  SendGameStartAnalytics();
  SendAnalytics();
  _running = false;
  GameManager::OnGameStarted.Raise();
}

// Reports Coop and Hunt only; -1 marks a map, level or hero that could not be read.
void UIIntroPanel::SendGameStartAnalytics() {
  PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session();
  if (!session) return;
  PlayerNetworkObject* local = LocalParticipant();
  const int map = MapManager::Instance() ? MapManager::Instance()->SelectedMapIndex() : -1;
  Player* hero = local ? local->GetPlayer() : nullptr;
  const int level = local ? local->HeroLevel() : -1;
  const int heroIndex = hero ? hero->SelectedPlayerIndex() : -1;
  switch (CurrentMode()) {
    case Enums::GameMode::Coop:
      if (local)
        session->CoopModeStageStart("coopmode_stage_start", MatchRecords::ModePlayCount(Enums::GameMode::Coop), map,
                                    level, heroIndex);
      else
        session->CoopModeStageStart("coopmode_stage_start", PlayerPrefsManager::TotalPlayedMatchCount(), -1, -1, -1);
      break;
    // The Hunt count picks the event: 0 sends tutorialgame2_start, 1 sends tutorialgame3_start, 2
    // or more sends the stage start. The two tutorial events need no local participant.
    case Enums::GameMode::Hunt: {
      const int played = MatchRecords::ModePlayCount(Enums::GameMode::Hunt);
      if (played == 0)
        session->SendNoParamAnalyticsData("tutorialgame2_start");
      else if (played == 1)
        session->SendNoParamAnalyticsData("tutorialgame3_start");
      else if (local)
        session->HuntModeStageStart("huntmode_stage_start", PlayerPrefsManager::TotalPlayedMatchCount(), map, level,
                                    heroIndex);
      else
        session->HuntModeStageStart("huntmode_stage_start", PlayerPrefsManager::TotalPlayedMatchCount(), -1, -1, -1);
      break;
    }
    default:
      break;
  }
}

// Needs a local participant, otherwise it only logs. The product and attribution services are each
// optional, so one can report without the other.
void UIIntroPanel::SendAnalytics() {
  MainApp* app = MainApp::Instance();
  const std::string matchId = app ? app->SessionID() : std::string();
  engine::Debug::Log("Sending Game Start Event for session: " + matchId);
  PlayerNetworkObject* local = app ? app->GetPlayerNetworkData(net::PlayerRef::None()) : nullptr;
  if (!local) {
    engine::Debug::LogError("Could not fnd local player. Not sending analytics");
    return;
  }
  GromvarAnalyticsController* product = CloudAnalyticsController::Product();
  AttributionController* attribution = AttributionController::Instance();
  auto attribute = [attribution](const char* token) {
    if (attribution) attribution->SendAttributionEvent(token);
  };
  if (MatchRecords::ModePlayCount(Enums::GameMode::Hunt) == 1) attribute(AttributionConstants::tutorialgame3_start);
  const int level = local->HeroLevel();
  const int hero = PlayerPrefsManager::SelectedPlayer();
  switch (CurrentMode()) {
    case Enums::GameMode::Coop:
      // The first co-op match sends the tutorial events in addition to the StageStart below, which
      // goes out for every co-op start.
      if (MatchRecords::ModePlayCount(Enums::GameMode::Coop) == 0) {
        attribute(AttributionConstants::coopmode_start);
        if (product) product->TutorialGameStart(4, matchId);
      }
      if (product) product->StageStart(level, hero, matchId);
      break;
    case Enums::GameMode::Hunt:
      if (product) product->StageStart(level, hero, matchId);
      break;
    case Enums::GameMode::SurvivorIO:
      if (MatchRecords::ModePlayCount(Enums::GameMode::SurvivorIO) == 0) {
        attribute(AttributionConstants::events_mode1_start);
        if (product) product->TutorialGameStart(3, matchId);
      }
      // EventsStart takes hero before level, while StageStart takes level before hero. Both are
      // ints, so a swap would still compile.
      if (product) product->EventsStart(hero, level, matchId, 0);
      break;
    case Enums::GameMode::BounterHunter:
      if (product) product->EventsStart(hero, level, matchId, 1);
      break;
    default:
      break;
  }
  // This total spans the modes and adds to what the switch sent: a first co-op match with a total
  // of 1 sends id 4 above and id 2 here.
  const int total = MatchRecords::TotalPlayedMatchCount();
  if (product && total == 0) product->TutorialGameStart(1, matchId);
  if (product && total == 1) product->TutorialGameStart(2, matchId);
}

// Reports the active state, not visibility: Banner ends at alpha 0 without deactivating the
// object, so BannerAlpha is the value to check.
bool UIIntroPanel::IsBannerShown() const { return _panelTransform && _panelTransform->GetGameObject().ActiveSelf(); }
float UIIntroPanel::BannerAlpha() const { return _panelCanvasGroup ? _panelCanvasGroup->GetAlpha() : 0.0f; }
// One axis is enough because Banner scales the title uniformly.
float UIIntroPanel::TitleScale() const { return _huntText ? _huntText->GetLocalScale().x : 0.0f; }
bool UIIntroPanel::IsShineShown() const { return _shineImage && _shineImage->GetGameObject().ActiveSelf(); }
