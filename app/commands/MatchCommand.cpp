// `game match` plays one match with the local cloud service and the content
// pack: the player comes from the data directory's records, which the options set up first (a
// returning player unless told otherwise); it prints the participants, their heroes and spawn
// points, the match's events in order and how the match ended. No arguments: a returning player's
// hunt match.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BackendLogin.h"
#include "GameApp.h"
#include "GameCommand.h"
#include "common/GameDataManager.h"
#include "frontend/JoinSessionPanel.h"
#include "frontend/MatchStartup.h"
#include "frontend/MenuScenes.h"
#include "frontend/RandomNameManager.h"
#include "frontend/SimulatedLoadingBar.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "match/AIManager.h"
#include "match/Autopilot.h"
#include "match/CameraController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MapManager.h"
#include "match/MatchRecords.h"
#include "match/MatchScenes.h"
#include "match/MatchWatch.h"
#include "match/QuestManager.h"
#include "match/SceneChangeController.h"
#include "match/ScriptedHeroInput.h"
#include "match/TimeManager.h"
#include "match_ui/UILevelEndWarning.h"
#include "match_ui/UISkillStatObject.h"
#include "match_ui/UISkillStatPanelControl.h"
#include "match_ui/UITimeWarning.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/AnalyticsSink.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "progression/GromWheel.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "server/GameServerFunctions.h"
#include "services/AttributionController.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/CloudServicesManager.h"
#include "services/CloudStartup.h"
#include "services/GoogleSignInManager.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"

namespace {

struct Options {
  Enums::GameMode Mode = Enums::GameMode::Hunt;
  bool AsStored = false;  // play as the records hold the player
  bool IntroCompleted = true;
  int Played = 5;  // matches finished
  std::optional<int> ModePlayed;
  std::optional<int> Hero;
  std::optional<int> Level;
  std::optional<std::string> DataDir;
  uint64_t Seed = 1;
  double MaxSeconds = 60;  // match seconds to run when the clock does not end the match
  bool MaxSecondsSet = false;
  bool PlayAgain = false;  // leave through play again instead of the home button
  int Matches = 1;         // matches to play, one after the other through "Transition"
  bool Verbose = false;
  bool StateHash = false;  // print the match state digest at tick 3600
  int Xp = 0;              // XP credited to the local hero at the start, as the tutorial credits it
};

const char* const kUsage =
    "  --mode NAME          Hunt (default), Coop, SurvivorIO, BounterHunter, Try, AdvancedTry,\n"
    "                       IntroTutorial, HardcoreHunt\n"
    "  --played N           matches the player has finished (default 5)\n"
    "  --mode-played N      matches played in the mode's statistics (default: --played)\n"
    "  --new-player         a player with no match played: the intro-tutorial match, played by a scripted\n"
    "                       player who follows its prompts\n"
    "  --as-stored          play as the data directory's records hold the player (no changes)\n"
    "  --hero N             the selected hero's index, 0 to 20 (also on the training map); --level N its upgrade "
    "level\n"
    "  --data-dir PATH      the player's data directory (default ./data or GAME_DATA_DIR)\n"
    "  --seed N             random seed (default 1)\n"
    "  --max-seconds S      match seconds to run when the mode's clock does not end it (default 60; a\n"
    "                       survive match, which the local hero's death ends, 900)\n"
    "  --play-again         leave through play again (to \"Transition\") instead of the home button\n"
    "  --matches N          with --play-again: play N matches, each next one started by the hand-over\n"
    "  --xp N               credit N XP to the local hero when the match starts\n"
    "  --verbose            show the game's log\n"
    "  --state-hash         print the match state digest at tick 3600 (a minute in; the same seed gives\n"
    "                       the same digest), or at the last tick when the match ends earlier\n";

std::optional<Options> Parse(const std::vector<std::string>& argv, std::vector<std::unique_ptr<MatchWatch>>& watches) {
  Options o;
  CommandArgs args("match", argv);
  auto fail = [&](const std::string& what = "") {
    args.Fail(what);
    return std::nullopt;
  };
  while (!args.Done()) {
    const std::string a = args.Next();
    if (a == "--mode") {
      auto v = args.Value(a);
      if (!v) return fail();
      auto mode = engine::EnumFromString<Enums::GameMode>(*v);
      if (!mode) return fail("unknown mode \"" + *v + "\"");
      o.Mode = *mode;
    } else if (a == "--played" || a == "--mode-played" || a == "--hero" || a == "--level" || a == "--seed" ||
               a == "--max-seconds" || a == "--xp" || a == "--matches") {
      auto n = args.Int(a);
      if (!n) return fail();
      if (a == "--played") o.Played = *n;
      if (a == "--mode-played") o.ModePlayed = *n;
      if (a == "--hero" && (*n < 0 || *n > 20)) return fail("--hero takes a hero index from 0 to 20");
      if (a == "--hero") o.Hero = *n;
      if (a == "--level") o.Level = *n;
      if (a == "--seed") o.Seed = static_cast<uint64_t>(*n);
      if (a == "--max-seconds") o.MaxSeconds = *n, o.MaxSecondsSet = true;
      if (a == "--xp") o.Xp = *n;
      if (a == "--matches") o.Matches = *n;
    } else if (a == "--data-dir") {
      auto v = args.Value(a);
      if (!v) return fail();
      o.DataDir = *v;
    } else if (a == "--new-player") {
      // Start-up sends a player who has not done the intro tutorial into its match.
      o.IntroCompleted = false;
      o.Played = 0;
      o.Mode = Enums::GameMode::IntroTutorial;
    } else if (a == "--as-stored") {
      o.AsStored = true;
    } else if (a == "--play-again") {
      o.PlayAgain = true;
    } else if (a == "--verbose") {
      o.Verbose = true;
    } else if (a == "--state-hash") {
      o.StateHash = true;
    } else {
      MatchWatch::OptionResult taken = MatchWatch::OptionResult::NotMine;
      for (auto& w : watches)
        if (taken == MatchWatch::OptionResult::NotMine) taken = w->Option(a, args);
      if (taken == MatchWatch::OptionResult::Failed) return fail();
      if (taken == MatchWatch::OptionResult::NotMine) return fail("unknown option \"" + a + "\"");
    }
  }
  // The local hero's death ends a survive match; the bound only keeps a run from going on for ever.
  if (o.Mode == Enums::GameMode::SurvivorIO && !o.MaxSecondsSet) o.MaxSeconds = 900;
  if (o.Matches < 1) return fail("--matches needs at least 1");
  if (o.Matches > 1 && !o.PlayAgain) return fail("--matches above 1 needs --play-again");
  return o;
}

std::string Vec(const engine::Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// The analytics events this run added to the sink, in order, once the last one is written.
void PrintRunAnalytics(const std::filesystem::path& sink, uint64_t from) {
  GameApp::Pump([] { return !cloud::Analytics::IsSending(); }, 5);
  if (const std::string url = engine::Settings::GetString("cloud.url", ""); !url.empty())
    return (void)std::printf("Analytics: recorded by the cloud server at %s, in its data directory\n", url.c_str());
  const cloud::AnalyticsSinkContents run = cloud::AnalyticsSink::Read(sink, from);
  std::printf("Analytics: %zu events, in %s\n", run.Lines.size(), sink.string().c_str());
  for (const engine::Json& line : run.Lines)
    std::printf("  %s (%zu keys)\n", line.value("name", std::string()).c_str(),
                line.value("params", engine::Json::object()).size());
}

// The options written into the player's records (and local preferences), saved.
void SetUpPlayer(const Options& o) {
  if (o.Hero) {
    PlayerPrefsManager::SetSelectedPlayer(*o.Hero);
    // The training map plays the hero picked for it.
    PlayerPrefsManager::SetSelectedPlayerForTry(*o.Hero);
  }
  if (o.Level) PlayerPrefsManager::SetSelectedPlayerLevel(*o.Level);
  if (o.AsStored) return;
  CloudSaveController* hub = CloudSaveController::Instance();
  BasicCloudSaveDataController* basic = hub->PlayerBasicDataController;
  PlayerTutorialProgressData flags = basic->BasicData.Data.TutorialProgressData.value_or(PlayerTutorialProgressData{});
  flags.IsGamePlayCompleted = o.IntroCompleted;
  basic->BasicData.Data.TutorialProgressData = flags;
  basic->BasicData.Data.TotalPlayedMatch = o.Played;
  const int modePlayed = o.ModePlayed.value_or(o.Played);
  hub->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(o.Mode)).Play = modePlayed;
  basic->SavePlayerBasicData();
  hub->PlayerStatsController->SavePlayerStatsData();
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
}

// ---- heroes: stats, the scripted thumb, XP, level-ups and skill picks --------------------------

std::string StatText(float v) { return fmt::format("{:g}", std::round(v * 1000.0f) / 1000.0f); }

std::string HeroLabel(Player* hero) {
  const CharacterData* character = hero ? hero->GetCharacterData() : nullptr;
  return fmt::format("{} \"{}\"", character ? character->CharacterName : std::string("?"),
                     hero ? hero->GetPlayerName() : std::string());
}

// Each hero's stats once the upgrade-level growth ran (at the match start).
void PrintHeroStats(GameManager* gm) {
  std::printf("Hero stats after growth:\n");
  for (const auto& [participant, ref] : gm->PlayerDictionary) {
    Player* hero = participant ? participant->GetPlayer() : nullptr;
    SkillStatController* stats = hero ? hero->SkillStatController() : nullptr;
    if (!stats) continue;
    using S = Enums::StatTypes;
    std::printf("  %s (%s, upgrade level %d): Health %s, Damage %s, Range %s, MoveSpeed %s, AttackSpeed %s\n",
                HeroLabel(hero).c_str(), ref.IsNone() ? "bot" : "local", participant->HeroLevel(),
                StatText(stats->GetStatValue(S::Health)).c_str(), StatText(stats->GetStatValue(S::Damage)).c_str(),
                StatText(stats->GetStatValue(S::Range)).c_str(), StatText(stats->GetStatValue(S::MoveSpeed)).c_str(),
                StatText(stats->GetStatValue(S::AttackSpeed)).c_str());
  }
  if (CameraController* camera = CameraController::Instance())
    if (engine::Camera* cam = camera->MainCamera())
      std::printf("Camera: orthographic size %s (range %s)\n", StatText(cam->GetOrthographicSize()).c_str(),
                  StatText(camera->attackRange).c_str());
}

std::string SkillList(const std::vector<Enums::StatTypes>& offer) {
  std::string out;
  for (Enums::StatTypes s : offer) out += (out.empty() ? "" : " or ") + engine::EnumToString(s);
  return out;
}

// Level-ups, offers and bot picks join the match log.
void WatchHeroProgress(MatchLog& log, engine::Subscriptions& subs) {
  subs += PlayerXPController::OnPlayerLevelUp.Subscribe([&log](PlayerXPController* xp) {
    Player* hero = xp ? xp->GetGameObject().GetComponent<Player>() : nullptr;
    std::string line = fmt::format("{} reached level {} ({} XP in total)", HeroLabel(hero), xp->GetPlayerLevel() + 1,
                                   xp->GetPlayerGainTotalXP());
    SkillStatController* stats = hero ? hero->SkillStatController() : nullptr;
    if (hero && !hero->IsRealPlayer() && stats && !stats->AcuiredStats().empty())
      line += "; the bot took " + engine::EnumToString(stats->AcuiredStats().back());
    log.Add(line);
  });
  subs += SkillStatController::OnSkillOfferOpened.Subscribe(
      [&log](SkillStatController* stats) { log.Add("skill offer: " + SkillList(stats->SelectableSkillTypes())); });
}

// The player's thumb on the skill popup: the first card, once its button takes taps.
void TapSkillCard(MatchLog& log) {
  UISkillStatPanelControl* panel = UISkillStatPanelControl::Instance();
  UISkillStatObject* card = panel && panel->IsOpen() ? panel->Card(0) : nullptr;
  if (!card || !card->SelectButton || !card->SelectButton->IsInteractable()) return;
  const std::string name = card->SkillName ? card->SkillName->GetText() : "";
  if (card->SelectButton->Click()) log.Add("tapped card 1: \"" + name + "\"");
}

// The local hero's walk, as the scripted thumb drove it.
void LogWalk(MatchLog& log, ScriptedHeroInput* driver, ScriptedHeroInput::Goal& last) {
  if (!driver || driver->CurrentGoal() == last) return;
  last = driver->CurrentGoal();
  switch (last) {
    case ScriptedHeroInput::Goal::Enemy:
      log.Add("local hero walks toward an enemy");
      break;
    case ScriptedHeroInput::Goal::Pickup:
      log.Add("local hero walks onto a pickup");
      break;
    case ScriptedHeroInput::Goal::Loop:
      log.Add("local hero walks its loop around the spawn position");
      break;
    case ScriptedHeroInput::Goal::Attack:
      log.Add("local hero stops: an enemy is in range");
      break;
    case ScriptedHeroInput::Goal::Held:
      log.Add("local hero walks to where it was sent");
      break;
    case ScriptedHeroInput::Goal::None:
      break;
  }
}

struct HeroResult {
  std::string Label;
  int Level = 0, TotalXP = 0, Coins = 0;
  float Dollars = 0;
};

std::vector<HeroResult> CollectHeroResults(GameManager* gm) {
  std::vector<HeroResult> out;
  if (!gm) return out;
  for (const auto& [participant, ref] : gm->PlayerDictionary) {
    Player* hero = participant ? participant->GetPlayer() : nullptr;
    PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
    if (!xp) continue;
    out.push_back({HeroLabel(hero), xp->GetPlayerLevel() + 1, xp->GetPlayerGainTotalXP(), xp->GetPlayerCoin(),
                   xp->GetPlayerUSDIncome()});
  }
  return out;
}

void PrintHeroResults(const std::vector<HeroResult>& results, std::optional<float> walked) {
  if (results.empty()) return;
  std::printf("Heroes at the end:\n");
  for (const HeroResult& r : results)
    std::printf("  %s: level %d, %d XP in total, %d coins, $%.4f\n", r.Label.c_str(), r.Level, r.TotalXP, r.Coins,
                r.Dollars);
  if (walked) std::printf("Local hero walked %.1f m\n", *walked);
}

const char* TransitionRuleText(SceneChangeController::TransitionRule rule) {
  using R = SceneChangeController::TransitionRule;
  switch (rule) {
    case R::HeroOffer:
      return "play again, the hero offer";
    case R::MegaWheelOffer:
      return "play again, the mega-wheel start offer";
    case R::MegaWheel:
      return "play again into a hunt, the mega cash wheel";
    case R::GromWheel:
      return "play again into a hunt, the Grom wheel";
    case R::PlayAgain:
      return "play again, the next match at once";
    case R::Canceled:
      return "matchmaking cancelled, back to the menu";
    case R::MenuStart:
      return "the start from the menu";
    case R::None:
      break;
  }
  return "none";
}

// One match from its start (the first one from the menu, a later one started by the hand-over after
// play again) until it was left; true when it started.
bool PlayMatch(const Options& o, std::vector<std::unique_ptr<MatchWatch>>& watches, MainApp* app, int number,
               int& exitCode) {
  MatchLog log;
  MatchRun run{log, o.Mode, o.Seed, o.Verbose};
  run.App = app;
  bool& started = run.Started;
  bool& ended = run.Ended;
  int steps = 0;
  engine::Subscriptions subs;
  subs += engine::SceneManager::ActiveSceneChanged.Subscribe(
      [&](engine::Scene, engine::Scene next) { log.Add("scene \"" + next.Name + "\""); });
  subs += MainApp::OnNewPlayerJoined.Subscribe(
      [&](net::PlayerRef p) { log.Add(fmt::format("participant {} joined the session", p.Index)); });
  subs += GameManager::OnMapSpawned.Subscribe([&](Map* map) {
    log.Add(fmt::format("map \"{}\" spawned, {} spawn positions", map->MapName, map->SpawnPosCount()));
  });
  subs += AIManager::OnAISpawned.Subscribe(
      [&](Player* bot) { log.Add(fmt::format("bot hero {} spawned", engine::EnumToString(bot->CharacterType()))); });
  subs += GameManager::OnHeroSpawned.Subscribe([&](Player* hero) {
    if (!hero->PlayerNetworkRef().IsNone())
      log.Add(fmt::format("local hero {} spawned", engine::EnumToString(hero->CharacterType())));
  });
  subs += JoinSessionPanel::OnPanelClosed.Subscribe([&] { log.Add("matchmaking wait panel closed"); });
  subs += GameManager::OnGameStarted.Subscribe([&] {
    started = true;
    log.Add("OnGameStarted");
  });
  subs +=
      GameManager::OnGamePaused.Subscribe([&](bool p) { log.Add(p ? "OnGamePaused(true)" : "OnGamePaused(false)"); });
  subs += TimeManager::OnRemainingTimeUpdate.Subscribe([&](int s) {
    ++steps;
    if (s % 30 == 0 || s <= 3) log.Add(fmt::format("clock: {} s left", s));
  });
  subs += GameManager::OnGameEnded.Subscribe([&] {
    ended = true;
    log.Add("OnGameEnded");
  });
  WatchHeroProgress(log, subs);
  for (auto& w : watches) w->Subscribe(run, subs);
  ScriptedHeroInput::Goal lastGoal = ScriptedHeroInput::Goal::None;

  if (number == 1) {
    app->SetCurrentGameMode(o.Mode);
    app->StartCreateGame();
  } else if (!engine::Engine::RunUntil([&] { return app->NetworkRunner() != nullptr; }, 30)) {
    // The hand-over is waiting for a panel nobody shows.
    std::printf("Hand-over: no next match was started; the chain ends\n");
    return false;
  }
  constexpr int kHashTick = 3600;
  std::optional<std::pair<int, uint64_t>> stateHash;
  engine::Subscription hashAtTick;
  if (net::NetworkRunner* runner = app->NetworkRunner(); runner && o.StateHash)
    hashAtTick = runner->TickSimulated.Subscribe([runner, &stateHash](int tick) {
      if (tick <= kHashTick) stateHash = {tick, runner->StateHash()};
    });

  // Until the start; the wait panel starts the match two seconds after the heroes spawn.
  engine::Engine::RunUntil(
      [&] {
        for (auto& w : watches) w->Frame(run);
        return started || run.StopRequested || !app->NetworkRunner();
      },
      30);
  GameManager* gm = GameManager::Instance();
  std::printf("Scene: %s, session %s\n", engine::SceneManager::GetActiveScene().Name.c_str(), app->SessionID().c_str());
  if (gm) {
    const Map* map = MapManager::Instance() ? MapManager::Instance()->SpawnedMap() : nullptr;
    std::printf("Map: %s\n", map ? map->MapName.c_str() : "none");
    std::printf("Participants:\n");
    int n = 0;
    for (const auto& [participant, ref] : gm->PlayerDictionary) {
      if (!participant) continue;
      Player* hero = participant->GetPlayer();
      const CharacterData* character = hero ? hero->GetCharacterData() : nullptr;
      std::string spawn = "no spawn position";
      if (hero && map)
        for (size_t k = 0; k < map->SpawnPositions().size(); ++k)
          if (engine::Vector3::Distance(map->SpawnPositions()[k]->GetPosition(),
                                        hero->PlayerTransform().GetPosition()) < 0.001f)
            spawn = fmt::format("spawn position {}", k);
      std::printf("  %d. %-5s \"%s\" hero %s (id %d) level %d at %s, %s\n", ++n, ref.IsNone() ? "bot" : "local",
                  participant->PlayerName().c_str(), character ? character->CharacterName.c_str() : "none",
                  participant->SelectedHero(), participant->HeroLevel(),
                  hero ? Vec(hero->PlayerTransform().GetPosition()).c_str() : "-", spawn.c_str());
    }
  }
  ScriptedHeroInput* driver = nullptr;
  Autopilot* pilot = nullptr;
  run.Game = gm;
  if (started)
    for (auto& w : watches) w->Started(run);
  if (started && gm) {
    PrintHeroStats(gm);
    // The player: the intro tutorial's prompts are followed by the scripted thumb; every other match
    // is played by the autopilot with the bots' decisions, turned into the joystick.
    if (MatchRecords::IsGamePlayCompleted() && o.Mode != Enums::GameMode::IntroTutorial)
      pilot = Autopilot::Instance() ? Autopilot::Instance() : Autopilot::CreateDefault();
    else
      driver = ScriptedHeroInput::CreateDefault();
    if (o.Xp > 0)
      if (Player* local = app->GetPlayer(net::PlayerRef::None()))
        if (PlayerXPController* xp = local->PlayerXPController()) xp->PlayerGainedXP(o.Xp, false);
  }
  if (started) {
    TimeManager* clock = TimeManager::Instance();
    std::printf("Clock: %d s%s\n", clock ? clock->TotalGameTime() : 0,
                gm && gm->CurrentGameModeData() && gm->CurrentGameModeData()->IsTimerActive() ? "" : " (not counting)");
    // The time warning and the end banner are watched frame by frame.
    bool warningSeen = false, bannerSeen = false;
    // The survive clock runs 100000 s: the local hero's death ends it, --max-seconds bounds it.
    const bool survive = o.Mode == Enums::GameMode::SurvivorIO;
    const double limit =
        clock && gm->CurrentGameModeData()->IsTimerActive() && !survive ? clock->TotalGameTime() + 10.0 : o.MaxSeconds;
    // The survive match ends with the local hero's death: the defeat banner, not the end event.
    auto defeatShown = [survive] {
      UIWarningPanel* warnings = UIWarningPanel::Instance();
      return survive && warnings && warnings->GameEndWarningPanel()->IsBannerShown();
    };
    engine::Engine::RunUntil(
        [&] {
          TapSkillCard(log);
          LogWalk(log, driver, lastGoal);
          for (auto& w : watches) w->Frame(run);
          UIWarningPanel* warnings = UIWarningPanel::Instance();
          if (warnings && !warningSeen && warnings->TimeWarningPanel()->IsShown()) {
            warningSeen = true;
            log.Add("time warning: \"" + warnings->TimeWarningPanel()->RemainingTimeText()->GetText() + "\"");
          }
          return ended || run.StopRequested || defeatShown();
        },
        limit);
    if (ended || defeatShown()) {
      engine::Engine::RunUntil(
          [&] {
            for (auto& w : watches) w->Frame(run);
            UIWarningPanel* warnings = UIWarningPanel::Instance();
            if (warnings && warnings->GameEndWarningPanel()->IsBannerShown()) bannerSeen = true;
            return bannerSeen && !warnings->GameEndWarningPanel()->IsBannerShown();
          },
          5);
      if (UIWarningPanel* warnings = UIWarningPanel::Instance())
        log.Add("end banner \"" + warnings->GameEndWarningPanel()->BannerText() + "\" (" +
                warnings->GameEndWarningPanel()->BannerKey() + ") shown and closed");
      for (auto& w : watches) w->Ended(run);
    }
    // The match's dollars go out once, as the mode's result panel pays them.
    if (gm) gm->RewardPlayerUSD();
  }

  const std::string banner =
      UIWarningPanel::Instance() ? UIWarningPanel::Instance()->GameEndWarningPanel()->BannerKey() : "";
  const int remaining = TimeManager::Instance() && TimeManager::Instance()->IsSpawned()
                            ? TimeManager::Instance()->RemainingGameTime()
                            : -1;
  const std::vector<HeroResult> heroResults = CollectHeroResults(gm);
  if (o.StateHash) {
    // Before leaving: the match still holds its objects.
    if (net::NetworkRunner* runner = app->NetworkRunner(); runner && !stateHash)
      stateHash = {runner->Tick(), runner->StateHash()};
    if (stateHash)
      std::printf("State hash: tick %d %016llx\n", stateHash->first,
                  static_cast<unsigned long long>(stateHash->second));
    else
      std::printf("State hash: none (no match was simulated)\n");
    hashAtTick.Reset();
  }
  if (!gm) {
    app->Disconnect();
  } else {
    if (o.PlayAgain) {
      log.Add("play again");
      gm->PlayAgain();
    } else {
      log.Add("home button");
      gm->DisconnectPlayer();
    }
  }
  engine::Engine::StepSeconds(1);

  std::printf("Events:\n");
  log.Print();
  PrintHeroResults(heroResults, pilot    ? std::optional<float>(pilot->WalkedDistance())
                                : driver ? std::optional<float>(driver->WalkedDistance())
                                         : std::nullopt);
  for (auto& w : watches) w->Report(run);
  std::string how;
  if (!gm)
    how = "the mode loads no match scene, so no match was played";
  else if (!started)
    how = "the match did not start: a tutorial match hands its start to the in-match tutorial";
  else if (!ended && banner.empty())
    how = fmt::format("no end within {} s: the mode's clock does not end it; left the match", o.MaxSeconds);
  else if (banner == "TIM2" || (banner.empty() && ended && remaining == 0))  // no banner after a revive
    how = fmt::format("time is up ({} clock steps, {} s left)", steps, remaining);
  else if (banner == "VIC1")
    how = "victory";
  else if (banner == "DEF2")
    how = "defeat";
  else
    how = "ended";
  std::printf("Ended: %s; now in \"%s\"\n", how.c_str(), engine::SceneManager::GetActiveScene().Name.c_str());
  if (run.ExitCode >= 0) exitCode = run.ExitCode;
  return started;
}

int RunMatch(const std::vector<std::string>& args) {
  std::vector<std::unique_ptr<MatchWatch>> watches = MatchWatches::CreateAll();
  std::optional<Options> parsed = Parse(args, watches);
  if (!parsed) return 2;
  const Options o = *parsed;
  GameApp::Prepare(o.DataDir, o.Verbose, o.Seed);
  const auto analyticsSink = engine::Application::DataPath() / cloud::LocalCloudService::AnalyticsFileName;
  const uint64_t analyticsFrom = cloud::AnalyticsSink::SizeOf(analyticsSink);

  std::string error;
  BackendLoginWatch backend;  // the records' load starts the backend login
  if (!GameApp::Boot(error)) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 1;
  }
  std::printf("Backend login: %s\n", backend.Outcome().c_str());
  SetUpPlayer(o);

  MainApp* app = MainApp::Instance();
  const std::string modeName = engine::EnumToString(o.Mode);
  std::printf("Match: %s, data directory %s\n", modeName.c_str(), engine::Application::DataPath().string().c_str());
  std::printf("Player: \"%s\", intro tutorial %s, %d matches finished, %d played in this mode; hero %d level %d\n",
              MatchRecords::PlayerName().c_str(), MatchRecords::IsGamePlayCompleted() ? "done" : "not done",
              MatchRecords::TotalPlayedMatchCount(), MatchRecords::ModePlayCount(o.Mode),
              PlayerPrefsManager::SelectedPlayer(), PlayerPrefsManager::SelectedPlayerLevel());

  bool started = false;
  int exitCode = -1;
  // The hand-over between matches: the rule "Transition" took and the wheel's result.
  engine::Subscriptions handOver;
  handOver += SceneChangeController::OnTransitionRule.Subscribe([](SceneChangeController::TransitionRule rule) {
    std::printf("Hand-over: \"Transition\" took rule %d (%s)\n", static_cast<int>(rule), TransitionRuleText(rule));
  });
  handOver += GromWheel::OnWheelResult.Subscribe([](int slice, int multiplier) {
    std::printf("Grom wheel: slice %d, multiplier x%d (\"USDMultiply\" %d)\n", slice, multiplier,
                PlayerPrefsManager::USDMultiply());
  });
  for (int number = 1; number <= o.Matches; ++number) {
    if (o.Matches > 1) std::printf("== Match %d of %d\n", number, o.Matches);
    const bool played = PlayMatch(o, watches, app, number, exitCode);
    if (number == 1) started = played;
    if (!played) break;
  }
  PrintRunAnalytics(analyticsSink, analyticsFrom);
  std::fflush(stdout);
  GameApp::Shutdown();
  if (exitCode >= 0) return exitCode;
  return started ? 0 : 1;
}

}  // namespace

GAME_COMMAND_WITH_USAGE("match", kUsage, RunMatch, &MatchWatches::Usage);
