// `game match`: the result panel of the match, what it sent and what the local service holds after.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "GameApp.h"
#include "MatchWatch.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "match_ui/ResultPanelBase.h"
#include "match_ui/ResultPanels.h"
#include "match_ui/ResultServer.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "match_ui/UILevelEndWarning.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "progression/ChestRewardUI.h"
#include "progression/RewardManager.h"
#include "progression/RewardPanel.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/USDCloudSaveController.h"
#include "services/CloudCodeManager.h"

namespace {
// A snapshot of the counters, taken once before the match and once after it, so the report can
// print them as "4 -> 5".
struct StatsLine {
  int Play = 0;
  int Win = 0;
  int Trophy = 0;
  int Finished = 0;
};

// Without a hub or its stats controller, plays, wins and trophies stay 0. The finished count comes
// from MatchRecords and is read either way.
StatsLine ReadStats(Enums::GameMode mode) {
  StatsLine s;
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->PlayerStatsController) {
    PlayerStatsSingleModeData& e = hub->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(mode));
    s.Play = e.Play;
    s.Win = e.Win;
    s.Trophy = e.TotalTrophy;
  }
  s.Finished = MatchRecords::TotalPlayedMatchCount();
  return s;
}

// Works out how the match ended from the text key of the end banner. Any other key, and a missing
// warning panel, counts as time running out.
GameEndType EndTypeOfBanner() {
  UIWarningPanel* warnings = UIWarningPanel::Instance();
  const std::string key = warnings ? warnings->GameEndWarningPanel()->BannerKey() : "";
  if (key == "VIC1") return GameEndType::Win;
  if (key == "DEF2") return GameEndType::Defeat;
  return GameEndType::TimeIsUp;
}

class ResultWatch : public MatchWatch {
 public:
  void Options(OptionTable& table) override {
    table
        .Flag("--continue", "when the local hero is the last one standing, continue (default: victory)",
              [this] { _continue = true; })
        .Flag("--replay-result", "show the result panel again and resend its credits (nothing moves)",
              [this] { _replay = true; });
  }

  // The handlers hold this watch and a pointer to the run's log, so both must outlive the
  // subscriptions. Besides logging, they collect the calls and offers that Report lists later.
  void Subscribe(MatchRun& run, engine::Subscriptions& subs) override {
    MatchLog* log = &run.Log;
    subs += ResultPanelBase::OnResultBuilt.Subscribe([this, log](const ResultSummary& s) {
      _summary = s;
      _built = true;
      log->Add("result built: " + s.Panel + " panel, match " + s.MatchId);
    });
    // Replaces the whole summary, so the report shows the values after the grant and not those
    // from when the panel was built.
    subs += ResultPanelBase::OnResultGrantShown.Subscribe([this, log](const ResultSummary& s) {
      _summary = s;
      log->Add("result shows the service's end-of-match grant: trophies " + s.Trophies + ", battle tokens " +
               s.BattleTokens);
    });
    subs += ResultServer::OnServerCall.Subscribe([this, log](const std::string& name, const std::string& matchId) {
      _calls.push_back(name + " (match " + matchId + ")");
      log->Add("server call " + name + " for match " + matchId);
    });
    subs += ResultServer::OnOfferRaised.Subscribe([this, log](ResultOfferType type) {
      _offers.push_back(ResultOfferName(type));
      log->Add(std::string("offer raised: ") + ResultOfferName(type));
    });
    subs += RewardManager::OnRewardGranted.Subscribe(
        [this, log](const SingleRewardContent& bundle, RewardManager::RewardSource source, const std::string& key) {
          std::string entries;
          // Each reward becomes its type number and amount; type 2 with 50 and type 3 with 1 read
          // as "2 50, 3 1".
          for (const SingleReward& r : bundle.Reward)
            entries += fmt::format("{}{} {}", entries.empty() ? "" : ", ", static_cast<int>(r.RewardType), r.MaxAmount);
          _calls.push_back(
              fmt::format("reward path grant {} key \"{}\" [{}]", RewardManager::SourceName(source), key, entries));
          log->Add(fmt::format("reward path grant ({}), key \"{}\"", RewardManager::SourceName(source), key));
        });
    // Only notes that a choice is due. The buttons are pressed in Frame, once the panel shows
    // them.
    subs += GameManager::OnLastHeroStanding.Subscribe([this] { _choicePending = true; });
    // The amount is kept so that --replay-result can send the same credit again.
    subs += GameManager::OnMatchUSDRewarded.Subscribe([this, log](float amount, const std::string& matchId) {
      _credit = amount;
      _calls.push_back(fmt::format("increaseUSDBalance amount {:.4f} key \"{}\"", amount, matchId));
      log->Add(fmt::format("match dollars {:.4f} credited for match {}", amount, matchId));
    });
    Subscribed(run);
  }

  // Takes the "before" side of the comparison. It must run before the match can change the
  // statistics or add ledger rows, so Subscribe calls it and not Started.
  void Subscribed(MatchRun& run) {
    _before = ReadStats(run.Mode);
    _ledgerFrom = LastLedgerRow();
  }
  void Started(MatchRun&) override { _started = true; }

  // Presses a button for the last hero standing, but only once the event has arrived and the panel
  // shows the choice; until then the flag stays set and each frame tries again.
  void Frame(MatchRun& run) override {
    UILevelCompletedPanel* hunt = UILevelCompletedPanel::Instance();
    if (!_choicePending || !hunt || !hunt->State().ChoiceShown) return;
    // Cleared before the press so that one event leads to one press.
    _choicePending = false;
    // With --continue, Victory is still pressed when the panel offers no Continue button, so the
    // match isn't left waiting for a choice.
    if (_continue && hunt->State().ContinueShown) {
      run.Log.Add("autopilot presses Continue");
      hunt->ContinueButtonPressed();
    } else {
      run.Log.Add("autopilot presses Victory");
      hunt->VictoryButtonPressed();
    }
  }

  // Opens the result if nothing has built it yet, works through the chest and reward panels,
  // replays the result if asked, and then reads back what was stored.
  void Ended(MatchRun& run) override {
    const std::string matchId = ResultServer::MatchId();
    if (!_built) ResultPanels::Open(EndTypeOfBanner());
    RewardManager* rewards = RewardManager::Instance();
    bool rewardPanelSeen = false;
    // The condition does the work as well: each time it is evaluated it presses whatever the open
    // panels offer. The wait ends when the result is built or the limit of 5 runs out.
    engine::Engine::RunUntil(
        [&] {
          if (rewards && rewards->IsChestPanelOpen()) {
            run.Log.Add(std::string("chest panel shown (chest picture ") +
                        (rewards->ChestPanel()->State().ChestPictureShown ? "on" : "off") +
                        "); autopilot presses its claim");
            rewards->ChestOpen();
          }
          if (rewards && rewards->IsRewardPanelOpen()) {
            RewardPanel* panel = rewards->Panel();
            // The exchange returns the old value and sets the flag, so the tiles are logged once
            // although the panel is seen on many passes.
            if (!std::exchange(rewardPanelSeen, true)) {
              std::string tiles;
              // A tile without a name is listed by its type number, so the log shows "Gold 50" or,
              // for example, "4 50".
              for (const RewardPanel::Tile& t : panel->State().Tiles)
                tiles += (tiles.empty() ? "" : ", ") + (t.Name.empty() ? std::to_string(int(t.Type)) : t.Name) + " " +
                         t.Value;
              run.Log.Add(fmt::format("reward panel shown: {} (skin {}), tiles: {}",
                                      panel->State().ChestShown ? "a chest" : "a card", panel->State().ChestIndex,
                                      tiles));
            }
            // Opening the chest comes before the check of the next button, so a pass that finds
            // the button enabled after the opening can tap on at once.
            if (panel->State().ChestOpenShown) {
              run.Log.Add("autopilot opens the chest of the reward panel");
              panel->ChestOpenAnimated();
            }
            if (panel->State().NextEnabled) {
              run.Log.Add("autopilot taps the reward panel on");
              rewards->ClaimReward();
            }
          }
          return _built;
        },
        5);
    // Replays only a result that was really built; the dollars are sent again only if a credit was
    // seen in this match, as _credit is 0 otherwise.
    if (_replay && _built) {
      run.Log.Add("replay: the result panel shown again and its credits resent");
      ResultPanels::Open(EndTypeOfBanner());
      // The same credit again, under the same match id: the service pays a match once.
      if (CloudCodeManager* code = CloudCodeManager::Instance(); code && _credit > 0) {
        _calls.push_back(fmt::format("increaseUSDBalance amount {:.4f} key \"{}\" (resent)", _credit, matchId));
        code->CloudCodeIncreaseUSD(_credit, matchId);
      }
    }
    // Comes after the replay, so the balances and ledger rows read here include any effect of the
    // resent credit.
    SettleAndRead(run);
  }

  void Report(MatchRun& run) override {
    // Prints nothing for a run that neither started a match nor built a result. A result without a
    // started match still gets its section.
    if (!_started && !_built) return;
    // The intro tutorial's result opens from its last step, with no end of the match.
    if (!_settled) SettleAndRead(run);
    std::printf("Result panel:\n");
    if (!_built) {
      std::printf("  none was built (the mode's result is not opened in this run)\n");
    } else {
      const ResultSummary& s = _summary;
      std::printf("  panel %s, match %s, shown %d time(s)\n", s.Panel.c_str(), s.MatchId.c_str(), s.Shows);
      std::printf("  place %d (\"%s\" \"%s\"), header \"%s\", completion \"%s\"\n", s.Place, s.RankNumber.c_str(),
                  s.RankLabel.c_str(), s.Header.c_str(), s.CompletionType.c_str());
      std::printf("  score \"%s\", trophies \"%s\", battle tokens \"%s\"\n", s.Score.c_str(), s.Trophies.c_str(),
                  s.BattleTokens.c_str());
      if (s.DollarLineShown)
        std::printf("  dollars \"%s\" (block %d high, state \"%s\")\n", s.Dollars.c_str(), s.RewardBlockHeight,
                    s.AnimatorState.c_str());
      else
        std::printf("  no dollar line (block %d high, state \"%s\")\n", s.RewardBlockHeight, s.AnimatorState.c_str());
    }
    // Both sides come from ReadStats with the same mode, so the difference is what changed since
    // Subscribe.
    std::printf("  statistics (%s): played %d -> %d, won %d -> %d, trophies %d -> %d\n",
                engine::EnumToString(run.Mode).c_str(), _before.Play, _after.Play, _before.Win, _after.Win,
                _before.Trophy, _after.Trophy);
    std::printf("  matches finished: %d -> %d\n", _before.Finished, _after.Finished);
    std::printf("  offers raised: %s\n", _offers.empty() ? "none" : Join(_offers).c_str());
    std::printf("  server calls:%s\n", _calls.empty() ? " none" : "");
    for (const std::string& c : _calls) std::printf("    %s\n", c.c_str());
    std::printf("  balances read back: %s\n", _balances.c_str());
    std::printf("  ledger rows since the match began:%s\n", _ledger.empty() ? " none" : "");
    for (const std::string& l : _ledger) std::printf("    %s\n", l.c_str());
  }

 private:
  static std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
  }

  // The order matters: pending saves are waited for first, then the late answers, and only then
  // are balances, statistics and ledger read. Reading sooner could show values from before the
  // match's own writes.
  void SettleAndRead(MatchRun& run) {
    // Set before the early return, so Report doesn't try again when there is no hub. In that case
    // the balances stay "not read" and the ledger list stays empty.
    _settled = true;
    CloudSaveController* hub = CloudSaveController::Instance();
    if (!hub) return;
    GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; }, 10);
    // The answers of the calls started by the panel (fire-and-forget) land within a few frames.
    GameApp::Pump([] { return false; }, 0.5);
    bool bankRead = false, usdRead = false;
    if (hub->BankDataController) {
      // The pointers are passed as parameters and not captured: a coroutine copies its parameters
      // into its own frame, while captures live in the lambda object, which is gone once this
      // block ends.
      auto read = [](PlayerBankCloudSaveController* bank, bool* done) -> engine::Task<void> {
        co_await bank->UpdateData();
        *done = true;
      };
      read(hub->BankDataController, &bankRead);
    }
    if (hub->USDDataController) {
      auto read = [](USDCloudSaveController* usd, bool* done) -> engine::Task<void> {
        co_await usd->UpdateData();
        *done = true;
      };
      read(hub->USDDataController, &usdRead);
    }
    // Both reads run side by side; the flags they set tell this wait when each is through, for at
    // most 10 seconds.
    GameApp::Pump([&] { return bankRead && usdRead; }, 10);
    if (PlayerBankCloudSaveController* bank = hub->BankDataController) {
      using RT = Enums::RewardType;
      _balances =
          fmt::format("trophies {}, battle tokens {}, gold {}, energy {}, dollars {:.4f}",
                      bank->GetBankData(RT::Trophy), bank->GetBankData(RT::BattleToken), bank->GetBankData(RT::Gold),
                      bank->GetBankData(RT::TokenBoost), bank->GetBankData(RT::USD));
    }
    // The "after" side of the comparison, read once the saves have had their time to finish.
    _after = ReadStats(run.Mode);
    ReadLedger(_ledgerFrom);
  }

  // The local service's ledger (not over cloud.url): the last row id, or the rows after one.
  static std::filesystem::path LedgerFile() {
    // An empty path means there is no local ledger to read, because the run uses the service at
    // cloud.url. Both readers check for it before opening the database.
    if (!engine::Settings::GetString("cloud.url", "").empty()) return {};
    return engine::Application::DataPath() / "cloud.db";
  }
  // Marks where the ledger stood before the match. On an empty table MAX gives NULL, which
  // COALESCE turns into 0, so that every later row counts as new.
  static int64_t LastLedgerRow() {
    const std::filesystem::path db = LedgerFile();
    if (db.empty() || !std::filesystem::exists(db)) return 0;
    try {
      cloud::CloudDatabase database;
      database.Open(db);
      cloud::SqlStatement q = database.Prepare("SELECT COALESCE(MAX(id), 0) FROM ledger");
      return q.Step() ? q.Int(0) : 0;
    } catch (const std::exception&) {
      return 0;
    }
  }
  // Reads only rows added after the mark: with fromRow 41, the first row listed is 42.
  void ReadLedger(int64_t fromRow) {
    const std::filesystem::path db = LedgerFile();
    if (db.empty() || !std::filesystem::exists(db)) return;
    try {
      cloud::CloudDatabase database;
      database.Open(db);
      cloud::SqlStatement q = database.Prepare(
          "SELECT balance, delta_micros, balance_after_micros, function, reference FROM ledger "
          "WHERE id > ? ORDER BY id");
      // Parameters are numbered from 1, whereas the columns read below are numbered from 0.
      q.Bind(1, fromRow);
      // Amounts are stored in millionths: a delta of 2500000 prints as +2.5000, and the sign is
      // always shown so that debits and credits stand apart.
      while (q.Step())
        _ledger.push_back(fmt::format("{} {:+.4f} -> {:.4f} by {} ({})", q.Text(0), q.Int(1) / 1e6, q.Int(2) / 1e6,
                                      q.Text(3), q.Text(4)));
    } catch (const std::exception& e) {
      // A failed read becomes a line of the report, after any rows already read, so it can't be
      // mistaken for a match without ledger entries.
      _ledger.push_back(std::string("(the ledger could not be read: ") + e.what() + ")");
    }
  }

  bool _continue = false;
  bool _replay = false;
  // Report needs this to tell a match that ran without a result from one that never started.
  bool _started = false;
  bool _built = false;
  bool _choicePending = false;
  // Keeps Report from settling and reading a second time after Ended, which would list the ledger
  // rows twice.
  bool _settled = false;
  int64_t _ledgerFrom = 0;
  float _credit = 0;
  ResultSummary _summary;
  StatsLine _before, _after;
  std::vector<std::string> _calls;
  std::vector<std::string> _offers;
  std::vector<std::string> _ledger;
  // This text is what the report prints if no bank controller was there to read from.
  std::string _balances = "not read";
};
}  // namespace

// Shares rank 90 with the enemy test watch; the names decide, so this section comes after it.
MATCH_WATCH("results", 90, ResultWatch);
