/*
 * Runs a match from spawning to payout. Spawned picks the mode record, has the peer with state
 * authority create the mode manager, map and bots, and asks for a participant object per known
 * player; SpawnPlayer later gives a participant its hero. RPC_StartGame closes the session and
 * wakes the camera, while OnGameStarted is what turns IsGameActive on. Deaths go from OnHeroDead
 * through RPC_PlayerDead to CheckGameEnd, and the endings meet in EndMatch, which acts only while
 * IsGameActive is true. _matchStarted stays set after the end, so the exits can still settle the
 * match.
 */
#include "match/GameManager.h"

#include <cmath>

#include "ai/bots/AIStateMachine.h"
#include "common/AppConstants.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "common/QuestsConstants.h"
#include "common/Utilities.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/AIManager.h"
#include "match/CameraController.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MapManager.h"
#include "match/MatchRecords.h"
#include "match/MatchSettlement.h"
#include "match/QuestManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/net/Rpc.h"
#include "records/CloudSaveController.h"
#include "records/LastSessionCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudCodeManager.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"

using GromvarConstants::AppConstants;
using GromvarConstants::QuestsConstants;

void GameManager::Awake() { ClaimInstance(this); }

void GameManager::OnDestroy() { ReleaseInstance(this); }

// The handlers capture this, so their subscriptions are kept in _subscriptions and OnDisable
// clears them together.
void GameManager::OnEnable() {
  _subscriptions += OnGameStarted.Subscribe(this, [this] { GameStarted(); });
  _subscriptions += OnGameEnded.Subscribe(this, [this] { GameCompleted(); });
  _subscriptions += OnGamePaused.Subscribe(this, [this](bool paused) { GamePaused(paused); });
  _subscriptions += PlayerLifeController::OnHeroDead.Subscribe(this, [this](Player* hero) {
    // Only the peer with state authority turns a death into the RPC, which targets all peers. If
    // each peer sent it, one death would be recorded several times.
    if (hero && HasStateAuthority()) RPC_PlayerDead(hero->PlayerNetworkObjectData());
  });
}

void GameManager::OnDisable() { _subscriptions.Clear(); }

void GameManager::Start() { EnsureModeChosen(); }

// The mode record is chosen when the object starts; a scene object spawned before its first frame
// needs it already, so whichever comes first chooses it.
void GameManager::EnsureModeChosen() {
  if (_modeChosen) return;
  // Set before the work, so Start and Spawned can come in either order and the HUD is still
  // created once.
  _modeChosen = true;
  SetCurrentGameModeAsset();
  CreateGameModeUI();
}

// The result points into the GameModeData vector, so it holds only until that vector changes. With
// two records for one mode the first wins.
const ::GameModeData* GameManager::GetCurrentGameModeData(Enums::GameMode mode) const {
  for (const auto& data : GameModeData)
    if (data.GameMode == mode) return &data;
  return nullptr;
}

void GameManager::SetCurrentGameModeAsset() {
  MainApp* app = MainApp::Instance();
  Enums::GameMode mode = app ? app->CurrentGameMode() : Enums::GameMode::None;
  // An unfinished gameplay tutorial overrides the chosen mode, but only for the record picked
  // here: CheckGameEnd and IsTutorialGame read the mode from MainApp.
  if (!MatchRecords::IsGamePlayCompleted()) mode = Enums::GameMode::IntroTutorial;
  const ::GameModeData* data = GetCurrentGameModeData(mode);
  _hasModeData = data != nullptr;
  // The record is copied, so later changes to the GameModeData vector don't reach it. When nothing
  // matches, the old copy stays and _hasModeData hides it.
  if (data) _currentGameModeData = *data;
}

void GameManager::CreateGameModeUI() {
  // A mode may have no HUD, so an empty name passes silently; a name without a template is logged.
  if (!_hasModeData || _currentGameModeData.UIPrefab.empty()) return;
  if (!engine::Templates::Has(_currentGameModeData.UIPrefab)) {
    engine::Debug::LogWarning("Match interface template {0} is not available", _currentGameModeData.UIPrefab);
    return;
  }
  engine::Templates::Instantiate(_currentGameModeData.UIPrefab);
}

void GameManager::CreateGameModeManager() {
  if (!_hasModeData || _currentGameModeData.GameManager.empty()) return;
  const std::string& name = _currentGameModeData.GameManager;
  if (!engine::Templates::Has(name)) {
    engine::Debug::LogWarning("Mode manager template {0} is not available", name);
    return;
  }
  Runner()->Spawn(name, engine::Vector3{}, engine::Quaternion::Identity(), Object()->StateAuthority());
}

void GameManager::Spawned() {
  EnsureModeChosen();
  // The tutorial's first steps report with the match id before the match starts.
  if (MainApp* app = MainApp::Instance()) CurrentSessionID = app->SessionID();
  if (HasStateAuthority()) {
    CreateGameModeManager();
    // The map goes before the bots and avatars because SpawnPlayer takes its positions from the
    // spawned map and leaves a hero at the origin without one.
    if (MapManager* maps = MapManager::Instance()) maps->SpawnMap();
    if (AIManager* bots = AIManager::Instance()) bots->SpawnAIS();
  }
  if (MainApp* app = MainApp::Instance()) {
    // Loops over a copy, so a change to app->Players while avatars spawn can't invalidate the
    // iteration.
    std::vector<net::PlayerRef> players = app->Players;
    for (net::PlayerRef p : players) SpawnAvatar(p);
  }
}

void GameManager::SpawnAvatar(net::PlayerRef playerRef) {
  // A real player who is already registered gets no second avatar. Bots all share the None
  // reference, so they skip the test; otherwise the first bot would block the second.
  if (!playerRef.IsNone())
    for (const auto& [participant, ref] : PlayerDictionary)
      if (ref == playerRef) return;
  net::NetworkRunner* runner = Runner();
  if (!runner) return;
  runner->Spawn(_playerNetworkTemplate, engine::Vector3{}, engine::Quaternion::Identity(), playerRef);
}

// A hero index that the catalogue knows. A bot whose chosen id is none (every hero banned) or unknown
// (a remote list naming a hero that does not exist) plays a random hero of the catalogue instead; the
// local player's saved index falls back to the catalogue's first hero. -1 when there is no hero.
int GameManager::ValidHeroIndex(net::PlayerRef playerRef, int selectedIndex) const {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return -1;
  if (data->GetCharacterDataWithID(selectedIndex)) return selectedIndex;
  std::vector<int> ids;
  for (const auto& c : data->CharacterDatas()) {
    int id = -1;
    // std::stoi throws on text that doesn't start with a number and on values too large for int;
    // such entries are left out of the fallback list.
    try {
      id = std::stoi(c.CharacterID);
    } catch (...) {
      continue;
    }
    // The round trip through to_string rejects ids that stoi reads only in part or normalises:
    // "7a" and "07" both parse to 7, but "7" equals neither.
    if (id >= 0 && id < AppConstants::CharacterCount && std::to_string(id) == c.CharacterID) ids.push_back(id);
  }
  if (ids.empty()) {
    engine::Debug::LogError("No hero can be spawned for hero index {0}", selectedIndex);
    return -1;
  }
  int chosen = playerRef.IsNone() ? ids[engine::Random::Range(0, static_cast<int>(ids.size()))] : ids.front();
  engine::Debug::LogWarning("Hero index {0} is not a valid hero, using {1}", selectedIndex, chosen);
  return chosen;
}

// Resolves the hero index, spawns the hero at the origin, links it with its participant, adds the
// bot brain if needed and then moves it into place. OnHeroSpawned comes last, so its listeners get
// a hero that is already linked and positioned.
void GameManager::SpawnPlayer(PlayerNetworkObject* playerNetworkObject, net::PlayerRef playerRef, int selectedIndex) {
  net::NetworkRunner* runner = Runner();
  if (!runner || !playerNetworkObject) return;
  const bool isBot = playerRef.IsNone();
  // The index passed in for a bot is ignored: AIManager picks one, and -1 leaves the choice to
  // ValidHeroIndex.
  if (isBot) {
    AIManager* bots = AIManager::Instance();
    selectedIndex = bots ? bots->GetAIPlayerIndex() : -1;
  }
  selectedIndex = ValidHeroIndex(playerRef, selectedIndex);
  // An index of 0 or more means ValidHeroIndex found a GameDataManager, so the instance is used
  // here without a null test.
  const CharacterData* character =
      selectedIndex >= 0 ? GameDataManager::Instance()->GetCharacterDataWithID(selectedIndex) : nullptr;
  if (!character) {
    // Nothing to play: the participant leaves the match rather than stay without a hero.
    PlayerDictionary.Remove(engine::Ref<PlayerNetworkObject>(playerNetworkObject));
    runner->Despawn(playerNetworkObject->Object());
    return;
  }

  engine::Transform* spawnPos = nullptr;
  if (MapManager* maps = MapManager::Instance())
    if (Map* map = maps->SpawnedMap()) spawnPos = map->GetNextSpawnPos();
  if (!spawnPos) engine::Debug::LogWarning("No map spawn position: the hero stays at the origin");
  const engine::Vector3 position = spawnPos ? spawnPos->GetPosition() : engine::Vector3{};

  net::NetworkObject* heroObject =
      runner->Spawn(character->CharacterPrefab, engine::Vector3{}, engine::Quaternion::Identity(), playerRef);
  Player* hero = heroObject ? heroObject->GetGameObject().GetComponent<Player>() : nullptr;
  if (!hero) {
    engine::Debug::LogError("Hero template {0} could not be spawned", character->CharacterPrefab);
    return;
  }
  playerNetworkObject->SetPlayer(hero);
  hero->RPC_SetPlayerNetworkData(playerNetworkObject, selectedIndex);
  if (isBot) {
    AIManager::OnAISpawned.Raise(hero);
    RPC_SetPlayerAsAI(heroObject);
  }
  hero->PlayerTransform().SetPosition(position);
  OnHeroSpawned.Raise(hero);
}

void GameManager::RPC_SetPlayerAsAI(net::NetworkObject* heroObject) {
  // A true result from NET_RPC ends this pass; the body below is the part that runs on the
  // targets. The other RPC methods here have the same shape.
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_SetPlayerAsAI, heroObject)) return;
  if (!heroObject || !heroObject->GetGameObject().GetComponent<Player>()) return;
  engine::GameObject& go = heroObject->GetGameObject();
  // A hero that already has its brain is left alone, so a repeated call can't add a second one.
  if (go.GetComponent<AIStateMachine>()) return;
  go.AddComponent<AIStateMachine>()->Initialize();
}

// Play is not active yet after this call: IsGameActive waits for OnGameStarted, which GameStarted
// handles.
void GameManager::RPC_StartGame() {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_StartGame)) return;
  if (auto* analytics = CloudAnalyticsController::Product()) analytics->AfterGromWheelSteps(5);
  if (HasStateAuthority()) Runner()->SessionInfo().IsOpen = false;
  OnMatchStarting.Raise();
  if (CameraController* camera = CameraController::Instance()) camera->RPC_CheckGameState();
}

void GameManager::GameStarted() {
  // A repeated start event during play must not get past this line, or it would clear _usdRewarded
  // and open the payout a second time.
  if (IsGameActive) return;
  PlayerPrefsManager::SetIsPiggyBankSavingGainedLastSession(false);
  // Read again before SendSessionBossData, which stores this id and reports it to the cloud
  // service.
  if (MainApp* app = MainApp::Instance()) CurrentSessionID = app->SessionID();
  _usdRewarded = false;
  _matchStarted = true;
  SendSessionBossData();
  IsGameActive = true;
}

void GameManager::SendSessionBossData() {
  engine::Debug::Log("Setting initial session boss data.");
  CloudSaveController* hub = CloudSaveController::Instance();
  LastSessionCloudSaveDataController* lastSession = hub ? hub->LastSessionDataController : nullptr;
  if (!lastSession) return;
  lastSession->LastSessionData.Data.SessionId = CurrentSessionID;
  // The empty list replaces the bosses of the session before, so the saved record starts clean
  // under the new id.
  lastSession->LastSessionData.Data.KilledBossData = std::vector<PlayerLastSessionKilledBoss>{};
  lastSession->SaveLastSesionData();
  // The service's own record of the start: a match credit or boss reward pays only for a match it saw start.
  if (CloudCodeManager* code = CloudCodeManager::Instance())
    code->CloudCodeMatchStarted(CurrentSessionID, GameContext::CurrentGameMode());
}

void GameManager::RPC_PlayerDead(PlayerNetworkObject* deadPlayer) {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_PlayerDead, deadPlayer)) return;
  if (!deadPlayer) return;
  // One entry is added per call, so a participant who dies twice is listed twice. The size of this
  // list therefore says nothing about how many are alive.
  _deadPlayers.emplace_back(deadPlayer);
  int left = 0;
  Player* living = nullptr;
  // The living are counted afresh instead of subtracting one per death. With four participants,
  // one lacking a hero and one dead, left is 2. The hero that just died must already report IsDead
  // here, or it is still counted. living keeps the last match, so it is meaningful as the sole
  // survivor only when left is 1.
  for (const auto& [participant, ref] : PlayerDictionary) {
    Player* hero = participant ? participant->GetPlayer() : nullptr;
    if (hero && !hero->IsDead()) {
      ++left;
      living = hero;
    }
  }
  if (deadPlayer->PlayerRef().IsNone()) {
    engine::Debug::Log("AI Player Dead");
    if (Player* hero = deadPlayer->GetPlayer()) AIManager::OnAIDead.Raise(hero);
  }
  engine::Debug::Log("Player dead. Reamining player count: " + std::to_string(left));
  CheckGameEnd(left, living);
}

// Coop ends when nobody is left. In other modes one survivor doesn't end the match: the event is
// raised only on the peer whose local player owns that hero. With three heroes and two dead,
// playerLeft is 1, the survivor's peer raises OnLastHeroStanding, and the others stop at the
// reference comparison.
void GameManager::CheckGameEnd(int playerLeft, Player* livingPlayer) {
  MainApp* app = MainApp::Instance();
  Enums::GameMode mode = app ? app->CurrentGameMode() : Enums::GameMode::None;
  if (mode == Enums::GameMode::Coop) {
    if (playerLeft == 0) RPC_AllPlayersDead();
    return;
  }
  if (playerLeft != 1 || !IsGameActive || !livingPlayer) return;
  net::NetworkRunner* runner = Runner();
  if (!runner || livingPlayer->PlayerNetworkRef() != runner->LocalPlayer()) return;
  OnLastHeroStanding.Raise();
}

// OnGameEnded reaches GameCompleted, which clears IsGameActive, so the first ending wins. If the
// king dies and the time then runs out, the second call returns at once, with no second quest
// credit or banner. The banner event follows OnGameEnded, so its listeners already see an inactive
// match.
void GameManager::EndMatch(GameEndType type, const std::string& info, bool force) {
  if (!IsGameActive) return;
  GameFinishQuestsCompleted();
  OnGameEnded.Raise();
  OnGameEndWarning.Raise(type, info, force);
}

void GameManager::RPC_AllPlayersDead() {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_AllPlayersDead)) return;
  EndMatch(GameEndType::Defeat, "", true);
}

void GameManager::RPC_TimeEnded(GameEndType gameEndType) {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_TimeEnded, gameEndType)) return;
  EndMatch(gameEndType, "", false);
}

// Not an RPC, unlike the two endings above: it ends the match just on the peer that calls it.
void GameManager::KingDead() { EndMatch(GameEndType::Win, "King is Dead", true); }

// Counts a finished match whatever its result, since EndMatch calls it for a win, a defeat and a
// timeout alike. The condition is hero type, GameFinish and mode, joined by commas in that order.
void GameManager::GameFinishQuestsCompleted() {
  MainApp* app = MainApp::Instance();
  Player* local = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  if (!local) return;
  std::string conditional = engine::EnumToString(local->CharacterType()) + "," + QuestsConstants::GameFinish + "," +
                            engine::EnumToString(app->CurrentGameMode());
  if (QuestManager* quests = QuestManager::Instance())
    quests->CompleteQuest(Enums::QuestType::PlayerEvents, conditional, 1, true);
}

void GameManager::PlayAgain() {
  // Without state authority a live network object blocks the exit. When the object is absent or no
  // longer valid, the call goes ahead, so leaving still works once the network side is gone.
  if (Object() && Object()->IsValid() && !HasStateAuthority()) return;
  MainApp* app = MainApp::Instance();
  if (!app) return;
  // The next match starts from the hand-over: this one is settled first.
  if (_matchStarted) MatchSettlement::Ensure()->SettleLeftMatch();
  // Both flags are set before Shutdown, so whatever reacts to the shutdown finds them in place.
  app->IsPlayAgain = true;
  app->IsPlayAgainForMenuSound = true;
  if (net::NetworkRunner* runner = app->NetworkRunner()) runner->Shutdown(true, net::ShutdownReason::Ok);
}

void GameManager::DisconnectPlayer() {
  if (Object() && Object()->IsValid() && !HasStateAuthority()) return;
  MainApp* app = MainApp::Instance();
  // Home: a match left without its result is settled first.
  if (_matchStarted) MatchSettlement::Ensure()->SettleLeftMatch();
  net::NetworkRunner* runner = app ? app->NetworkRunner() : nullptr;
  engine::Debug::Log(std::string("Deswapning player is Server?: ") + (runner && runner->IsServer() ? "True" : "False"));
  if (runner) runner->Shutdown(true, net::ShutdownReason::Ok);
  if (app)
    app->LoadSceneOnce("MainMenu", false);
  else
    engine::SceneManager::LoadScene("MainMenu");
}

bool GameManager::IsTutorialGame(bool skipDayCheck) const {
  MainApp* app = MainApp::Instance();
  Enums::GameMode mode = app ? app->CurrentGameMode() : Enums::GameMode::None;
  // In Hunt a young account counts as a tutorial player however often it has played, until
  // InitialFeaturesBlockDuration has passed. With skipDayCheck, or once the time is over, the play
  // count below decides: 0 plays gives true, 1 gives false.
  if (!skipDayCheck && mode == Enums::GameMode::Hunt) {
    int block = 0;
    if (auto* remote = RemoteConfigDataManager::Instance()) block = remote->GameConfigData.InitialFeaturesBlockDuration;
    if (!Utilities::IsTimePassedAfterAccountCreation(block)) return true;
  }
  switch (mode) {
    case Enums::GameMode::IntroTutorial:
      return true;
    case Enums::GameMode::Hunt:
    case Enums::GameMode::Coop:
    case Enums::GameMode::SurvivorIO:
    case Enums::GameMode::BounterHunter:
      return MatchRecords::ModePlayCount(mode) <= 0;
    default:
      return false;
  }
}

void GameManager::RewardPlayerUSD() { MatchSettlement::Ensure()->SettleLeftMatch(); }

void GameManager::RewardPlayerUSD(float piggyShare, int multiplier) {
  MainApp* app = MainApp::Instance();
  Player* local = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  // Leaves before _usdRewarded is set, so a call made without a local hero doesn't use up the
  // payout.
  if (!local) return;
  // Every end panel of the match may ask; the match's dollars go out once.
  if (_usdRewarded) {
    engine::Debug::LogWarning("Match {0} dollars were already sent; not sent again", CurrentSessionID);
    return;
  }
  // Set before the amount is known: a match that earned nothing, or had no cloud client, is also
  // closed to further calls.
  _usdRewarded = true;
  float piggy = piggyShare;
  // NaN compares false with everything, so the sign test alone would let it through and spoil the
  // sum.
  if (!std::isfinite(piggy) || piggy < 0) {
    engine::Debug::LogError("Piggy share {0} is not a dollar amount; counted as 0", piggy);
    piggy = 0;
  }
  if (piggy > 0) PlayerPrefsManager::SetIsPiggyBankSavingGainedLastSession(true);
  auto* xp = local->GetGameObject().GetComponent<PlayerXPController>();
  const float gained = xp ? xp->GetPlayerUSDIncome() : 0.0f;
  // A share of 2, a gain of 3 and a multiplier of 2 pay 10. A share of -1 was set to 0 above, so
  // the same match pays 6. A multiplier of 0 gives 0 and stops at the next test.
  const float amount = (piggy + gained) * static_cast<float>(multiplier);
  if (!std::isfinite(amount) || amount <= 0) {
    engine::Debug::Log("Match {0} earned no dollars", CurrentSessionID);
    return;
  }
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    engine::Debug::LogError("No cloud code client: match {0} dollars {1} not sent", CurrentSessionID, amount);
    return;
  }
  engine::Debug::Log("Rewarding match {0} with {1} USD", CurrentSessionID, amount);
  // Not awaited: the client logs a failure, the server credits the match id at most once.
  code->CloudCodeIncreaseUSD(amount, CurrentSessionID, multiplier);
  // Raised as soon as the request is made, not when the credit is confirmed, so listeners must not
  // take it as proof of a new balance.
  OnMatchUSDRewarded.Raise(amount, CurrentSessionID);
}
