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
  double MaxSeconds = 60;  // match seconds to run when the clock does not end the match
  bool MaxSecondsSet = false;
  bool PlayAgain = false;  // leave through play again instead of the home button
  int Matches = 1;         // matches to play, one after the other through "Transition"
  bool StateHash = false;  // print the match state digest at tick 3600
  int Xp = 0;              // XP credited to the local hero at the start, as the tutorial credits it
  BootSpec Boot;
};

// The watches take their own options after the match's.
OptionTable Table(Options& o, std::vector<std::unique_ptr<MatchWatch>>& watches) {
  auto number = [](auto& field) {
    return [&field](int n) {
      field = n;
      return "";
    };
  };
  OptionTable t;
  t.Text("--mode", "NAME",
         "Hunt (default), Coop, SurvivorIO, BounterHunter, Try, AdvancedTry,\nIntroTutorial, HardcoreHunt",
         [&o](const std::string& v) {
           auto mode = engine::EnumFromString<Enums::GameMode>(v);
           if (!mode) return "unknown mode \"" + v + "\"";
           o.Mode = *mode;
           return std::string();
         })
      .Int("--played", "N", "matches the player has finished (default 5)", number(o.Played))
      .Int("--mode-played", "N", "matches played in the mode's statistics (default: --played)", number(o.ModePlayed))
      .Flag("--new-player",
            "a player with no match played: the intro-tutorial match, played by a scripted\nplayer who follows its "
            "prompts",
            [&o] {
              // Start-up sends a player who has not done the intro tutorial into its match.
              o.IntroCompleted = false;
              o.Played = 0;
              o.Mode = Enums::GameMode::IntroTutorial;
            })
      .Flag("--as-stored", "play as the data directory's records hold the player (no changes)",
            [&o] { o.AsStored = true; })
      .Int("--hero", "N", "the selected hero's index, 0 to 20 (also on the training map); --level N its upgrade level",
           [&o](int n) {
             o.Hero = n;
             return n > 20 ? "--hero takes a hero index from 0 to 20" : "";
           })
      .Int("--level", "N", "", number(o.Level))
      .DataDir(o.Boot.DataDir)
      .Seed(o.Boot.Seed)
      .Int("--max-seconds", "S",
           "match seconds to run when the mode's clock does not end it (default 60; a\nsurvive match, which the "
           "local hero's death ends, 900)",
           [&o](int s) {
             o.MaxSeconds = s;
             o.MaxSecondsSet = true;
             return "";
           })
      .Flag("--play-again", "leave through play again (to \"Transition\") instead of the home button",
            [&o] { o.PlayAgain = true; })
      .Int("--matches", "N", "with --play-again: play N matches, each next one started by the hand-over",
           number(o.Matches))
      .Int("--xp", "N", "credit N XP to the local hero when the match starts", number(o.Xp))
      .Verbose(o.Boot.Verbose)
      .Flag("--state-hash",
            "print the match state digest at tick 3600 (a minute in; the same seed gives\nthe same digest), or at the "
            "last tick when the match ends earlier",
            [&o] { o.StateHash = true; });
  // Options of one mode or of one measurement go here, before the watches' own.
  for (auto& w : watches) w->Options(t);
  return t;
}

std::string Usage() {
  Options o;
  std::vector<std::unique_ptr<MatchWatch>> watches = MatchWatches::CreateAll();
  return Table(o, watches).Usage();
}

std::optional<Options> Parse(const std::vector<std::string>& argv, std::vector<std::unique_ptr<MatchWatch>>& watches) {
  Options o;
  CommandArgs args("match", argv);
  if (!Table(o, watches).Parse(args)) return std::nullopt;
  // The local hero's death ends a survive match; the bound only keeps a run from going on for ever.
  if (o.Mode == Enums::GameMode::SurvivorIO && !o.MaxSecondsSet) o.MaxSeconds = 900;
  auto fail = [&](const std::string& what) {
    args.Fail(what);
    return std::nullopt;
  };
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
  PlayerSetup player;
  player.IntroCompleted = o.IntroCompleted;
  player.Played = o.Played;
  player.ModePlays = {{o.Mode, o.ModePlayed.value_or(o.Played)}};
  player.Save = true;
  GameApp::SetUpPlayer(player);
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
// play again) until it was left, in the steps PlayMatch takes them.
class MatchPlay {
 public:
  MatchPlay(const Options& o, std::vector<std::unique_ptr<MatchWatch>>& watches, MainApp* app)
      : _o(o), _watches(watches), _app(app), _run{_log, o.Mode, o.Boot.Seed, o.Boot.Verbose} {
    _run.App = app;
    ListenToMatch();
  }

  // The first match from the menu; a later one is the hand-over's. False when none came.
  bool Start(int number) {
    if (number == 1) {
      _app->SetCurrentGameMode(_o.Mode);
      _app->StartCreateGame();
    } else if (!engine::Engine::RunUntil([&] { return _app->NetworkRunner() != nullptr; }, 30)) {
      // The hand-over is waiting for a panel nobody shows.
      std::printf("Hand-over: no next match was started; the chain ends\n");
      return false;
    }
    WatchStateHash();
    return true;
  }

  // Until the start; the wait panel starts the match two seconds after the heroes spawn.
  void RunToStart() {
    engine::Engine::RunUntil(
        [&] {
          for (auto& w : _watches) w->Frame(_run);
          return _run.Started || _run.StopRequested || !_app->NetworkRunner();
        },
        30);
    _gm = GameManager::Instance();
    _run.Game = _gm;
  }

  void PrintLineUp() const {
    std::printf("Scene: %s, session %s\n", engine::SceneManager::GetActiveScene().Name.c_str(),
                _app->SessionID().c_str());
    if (!_gm) return;
    const Map* map = MapManager::Instance() ? MapManager::Instance()->SpawnedMap() : nullptr;
    std::printf("Map: %s\n", map ? map->MapName.c_str() : "none");
    std::printf("Participants:\n");
    int n = 0;
    for (const auto& [participant, ref] : _gm->PlayerDictionary) {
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

  // The player: the intro tutorial's prompts are followed by the scripted thumb; every other match
  // is played by the autopilot with the bots' decisions, turned into the joystick.
  void TakeControl() {
    if (!_run.Started) return;
    for (auto& w : _watches) w->Started(_run);
    if (!_gm) return;
    PrintHeroStats(_gm);
    if (MatchRecords::IsGamePlayCompleted() && _o.Mode != Enums::GameMode::IntroTutorial)
      _pilot = Autopilot::Instance() ? Autopilot::Instance() : Autopilot::CreateDefault();
    else
      _driver = ScriptedHeroInput::CreateDefault();
    if (_o.Xp > 0)
      if (Player* local = _app->GetPlayer(net::PlayerRef::None()))
        if (PlayerXPController* xp = local->PlayerXPController()) xp->PlayerGainedXP(_o.Xp, false);
  }

  // Until the clock, the local hero's death or a watch ends it, then its end banner; the match's
  // dollars go out once, as the mode's result panel pays them.
  void PlayToEnd() {
    if (!_run.Started) return;
    TimeManager* clock = TimeManager::Instance();
    std::printf(
        "Clock: %d s%s\n", clock ? clock->TotalGameTime() : 0,
        _gm && _gm->CurrentGameModeData() && _gm->CurrentGameModeData()->IsTimerActive() ? "" : " (not counting)");
    // The survive clock runs 100000 s: the local hero's death ends it, --max-seconds bounds it.
    const bool survive = _o.Mode == Enums::GameMode::SurvivorIO;
    const double limit = clock && _gm->CurrentGameModeData()->IsTimerActive() && !survive
                             ? clock->TotalGameTime() + 10.0
                             : _o.MaxSeconds;
    // The survive match ends with the local hero's death: the defeat banner, not the end event.
    auto defeatShown = [survive] {
      UIWarningPanel* warnings = UIWarningPanel::Instance();
      return survive && warnings && warnings->GameEndWarningPanel()->IsBannerShown();
    };
    bool warningSeen = false;
    engine::Engine::RunUntil(
        [&] {
          TapSkillCard(_log);
          LogWalk(_log, _driver, _lastGoal);
          for (auto& w : _watches) w->Frame(_run);
          UIWarningPanel* warnings = UIWarningPanel::Instance();
          if (warnings && !warningSeen && warnings->TimeWarningPanel()->IsShown()) {
            warningSeen = true;
            _log.Add("time warning: \"" + warnings->TimeWarningPanel()->RemainingTimeText()->GetText() + "\"");
          }
          return _run.Ended || _run.StopRequested || defeatShown();
        },
        limit);
    if (_run.Ended || defeatShown()) WatchEndBanner();
    if (_gm) _gm->RewardPlayerUSD();
  }

  // What the match ended with, read while it still holds its objects; then out through play again
  // or the home button.
  void Leave() {
    _banner = UIWarningPanel::Instance() ? UIWarningPanel::Instance()->GameEndWarningPanel()->BannerKey() : "";
    _remaining = TimeManager::Instance() && TimeManager::Instance()->IsSpawned()
                     ? TimeManager::Instance()->RemainingGameTime()
                     : -1;
    _heroResults = CollectHeroResults(_gm);
    if (_o.StateHash) PrintStateHash();
    if (!_gm) {
      _app->Disconnect();
    } else if (_o.PlayAgain) {
      _log.Add("play again");
      _gm->PlayAgain();
    } else {
      _log.Add("home button");
      _gm->DisconnectPlayer();
    }
    engine::Engine::StepSeconds(1);
  }

  void Report() {
    std::printf("Events:\n");
    _log.Print();
    PrintHeroResults(_heroResults, _pilot    ? std::optional<float>(_pilot->WalkedDistance())
                                   : _driver ? std::optional<float>(_driver->WalkedDistance())
                                             : std::nullopt);
    for (auto& w : _watches) w->Report(_run);
    std::printf("Ended: %s; now in \"%s\"\n", HowItEnded().c_str(),
                engine::SceneManager::GetActiveScene().Name.c_str());
  }

  bool Started() const { return _run.Started; }
  int ExitCode() const { return _run.ExitCode; }

 private:
  static constexpr int kHashTick = 3600;

  // The match's events into its log, and the watches' subscriptions.
  void ListenToMatch() {
    _subs += engine::SceneManager::ActiveSceneChanged.Subscribe(
        [this](engine::Scene, engine::Scene next) { _log.Add("scene \"" + next.Name + "\""); });
    _subs += MainApp::OnNewPlayerJoined.Subscribe(
        [this](net::PlayerRef p) { _log.Add(fmt::format("participant {} joined the session", p.Index)); });
    _subs += GameManager::OnMapSpawned.Subscribe([this](Map* map) {
      _log.Add(fmt::format("map \"{}\" spawned, {} spawn positions", map->MapName, map->SpawnPosCount()));
    });
    _subs += AIManager::OnAISpawned.Subscribe([this](Player* bot) {
      _log.Add(fmt::format("bot hero {} spawned", engine::EnumToString(bot->CharacterType())));
    });
    _subs += GameManager::OnHeroSpawned.Subscribe([this](Player* hero) {
      if (!hero->PlayerNetworkRef().IsNone())
        _log.Add(fmt::format("local hero {} spawned", engine::EnumToString(hero->CharacterType())));
    });
    _subs += JoinSessionPanel::OnPanelClosed.Subscribe([this] { _log.Add("matchmaking wait panel closed"); });
    _subs += GameManager::OnGameStarted.Subscribe([this] {
      _run.Started = true;
      _log.Add("OnGameStarted");
    });
    _subs += GameManager::OnGamePaused.Subscribe(
        [this](bool p) { _log.Add(p ? "OnGamePaused(true)" : "OnGamePaused(false)"); });
    _subs += TimeManager::OnRemainingTimeUpdate.Subscribe([this](int s) {
      ++_clockSteps;
      if (s % 30 == 0 || s <= 3) _log.Add(fmt::format("clock: {} s left", s));
    });
    _subs += GameManager::OnGameEnded.Subscribe([this] {
      _run.Ended = true;
      _log.Add("OnGameEnded");
    });
    WatchHeroProgress(_log, _subs);
    for (auto& w : _watches) w->Subscribe(_run, _subs);
  }

  void WatchStateHash() {
    net::NetworkRunner* runner = _app->NetworkRunner();
    if (!runner || !_o.StateHash) return;
    _hashAtTick = runner->TickSimulated.Subscribe([this, runner](int tick) {
      if (tick <= kHashTick) _stateHash = {tick, runner->StateHash()};
    });
  }

  // Before leaving: the match still holds its objects.
  void PrintStateHash() {
    if (net::NetworkRunner* runner = _app->NetworkRunner(); runner && !_stateHash)
      _stateHash = {runner->Tick(), runner->StateHash()};
    if (_stateHash)
      std::printf("State hash: tick %d %016llx\n", _stateHash->first,
                  static_cast<unsigned long long>(_stateHash->second));
    else
      std::printf("State hash: none (no match was simulated)\n");
    _hashAtTick.Reset();
  }

  // The end banner, watched frame by frame until it closed.
  void WatchEndBanner() {
    bool bannerSeen = false;
    engine::Engine::RunUntil(
        [&] {
          for (auto& w : _watches) w->Frame(_run);
          UIWarningPanel* warnings = UIWarningPanel::Instance();
          if (warnings && warnings->GameEndWarningPanel()->IsBannerShown()) bannerSeen = true;
          return bannerSeen && !warnings->GameEndWarningPanel()->IsBannerShown();
        },
        5);
    if (UIWarningPanel* warnings = UIWarningPanel::Instance())
      _log.Add("end banner \"" + warnings->GameEndWarningPanel()->BannerText() + "\" (" +
               warnings->GameEndWarningPanel()->BannerKey() + ") shown and closed");
    for (auto& w : _watches) w->Ended(_run);
  }

  std::string HowItEnded() const {
    if (!_gm) return "the mode loads no match scene, so no match was played";
    if (!_run.Started) return "the match did not start: a tutorial match hands its start to the in-match tutorial";
    if (!_run.Ended && _banner.empty())
      return fmt::format("no end within {} s: the mode's clock does not end it; left the match", _o.MaxSeconds);
    if (_banner == "TIM2" || (_banner.empty() && _run.Ended && _remaining == 0))  // no banner after a revive
      return fmt::format("time is up ({} clock steps, {} s left)", _clockSteps, _remaining);
    if (_banner == "VIC1") return "victory";
    if (_banner == "DEF2") return "defeat";
    return "ended";
  }

  const Options& _o;
  std::vector<std::unique_ptr<MatchWatch>>& _watches;
  MainApp* _app;
  MatchLog _log;
  MatchRun _run;
  engine::Subscriptions _subs;
  int _clockSteps = 0;
  ScriptedHeroInput::Goal _lastGoal = ScriptedHeroInput::Goal::None;
  std::optional<std::pair<int, uint64_t>> _stateHash;
  engine::Subscription _hashAtTick;
  GameManager* _gm = nullptr;
  ScriptedHeroInput* _driver = nullptr;
  Autopilot* _pilot = nullptr;
  std::string _banner;
  int _remaining = -1;
  std::vector<HeroResult> _heroResults;
};

// One match; true when it started.
bool PlayMatch(const Options& o, std::vector<std::unique_ptr<MatchWatch>>& watches, MainApp* app, int number,
               int& exitCode) {
  MatchPlay play(o, watches, app);
  if (!play.Start(number)) return false;
  play.RunToStart();
  play.PrintLineUp();
  play.TakeControl();
  play.PlayToEnd();
  play.Leave();
  play.Report();
  if (play.ExitCode() >= 0) exitCode = play.ExitCode();
  return play.Started();
}

int RunMatch(const std::vector<std::string>& args) {
  std::vector<std::unique_ptr<MatchWatch>> watches = MatchWatches::CreateAll();
  std::optional<Options> parsed = Parse(args, watches);
  if (!parsed) return 2;
  Options o = *parsed;
  // Where this run's analytics start in the sink, read before the boot adds any.
  std::filesystem::path analyticsSink;
  uint64_t analyticsFrom = 0;
  o.Boot.Prepared = [&] {
    analyticsSink = engine::Application::DataPath() / cloud::LocalCloudService::AnalyticsFileName;
    analyticsFrom = cloud::AnalyticsSink::SizeOf(analyticsSink);
  };
  std::string error;
  BackendLoginWatch backend;  // the records' load starts the backend login
  if (!GameApp::Boot(o.Boot, error)) {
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

GAME_COMMAND("match", Usage, RunMatch);
