// The HUD's timeline in `game match`: what the player's screen shows, read from the HUD's panels.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "MatchWatch.h"
#include "heroes/Player.h"
#include "heroes/SkillStatController.h"
#include "match/MainApp.h"
#include "match_ui/UIBossStatusPanel.h"
#include "match_ui/UICashRewardStatusPanel.h"
#include "match_ui/UIDamagePanel.h"
#include "match_ui/UIHuntModeLeaderBoard.h"
#include "match_ui/UILevelEndWarning.h"
#include "match_ui/UINextWaveInfoPanel.h"
#include "match_ui/UIPlayerDeadWarning.h"
#include "match_ui/UIPlayerProgress.h"
#include "match_ui/UIRevivePanel.h"
#include "match_ui/UISkillStatObject.h"
#include "match_ui/UISkillStatPanelControl.h"
#include "match_ui/UITimeController.h"
#include "match_ui/UITimeWarning.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/engine/Button.h"
#include "platform/engine/Text.h"

namespace {

// Line breaks become a visible \n so that a text of several lines still takes one line in the log.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

// A countdown panel's first and last text.
struct CountdownTrack {
  // Turns a panel that is polled each frame into two log lines. Shown holds the state at the
  // previous Step, which is what the new state is compared with.
  bool Shown = false;
  std::string Last;
  // With "3", "2", "1" shown and then the panel hidden, this logs the start at "3" and the end at
  // "1". The two comparisons must run before Shown is overwritten.
  void Step(MatchLog& log, const char* what, bool shown, const std::string& text) {
    if (shown && !Shown) log.Add(fmt::format("HUD: {} countdown {}", what, Quoted(text)));
    if (!shown && Shown) log.Add(fmt::format("HUD: {} countdown ends at {}", what, Quoted(Last)));
    Shown = shown;
    // Kept only while shown, so the closing line reports the last visible text and not what the
    // panel holds once hidden.
    if (shown) Last = text;
  }
};

// A panel shown for a while: logged when it opens.
struct ShownTrack {
  bool Shown = false;
  // True only on the call where the panel goes from hidden to shown. It has to be called with
  // false as well, or the next opening would go unnoticed.
  bool Opened(bool shown) {
    const bool opened = shown && !Shown;
    Shown = shown;
    return opened;
  }
};

class HudWatch : public MatchWatch {
 public:
  void Subscribe(MatchRun& run, engine::Subscriptions& subs) override {
    // The handler holds a reference to run, so run must outlive the subscription.
    subs += UILevelEndWarning::OnResultPanelRequested.Subscribe([&run](Enums::GameMode mode, GameEndType) {
      run.Log.Add("HUD: the banner hands over to the " + engine::EnumToString(mode) + " result panel");
    });
  }

  // The ranking event belongs to the leaderboard instance, not to its class, so it is subscribed
  // to here, where the instance is looked up, and kept in _ranked instead of the shared
  // subscriptions. The opening state of the ranking and the clock is logged once.
  void Started(MatchRun& run) override {
    if (UIHuntModeLeaderBoard* ranking = UIHuntModeLeaderBoard::Instance())
      _ranked =
          ranking->OnReRanked.Subscribe([this, &run](const std::vector<std::string>& order, const std::string& crown) {
            ++_reRanks;
            std::string names;
            // Empty entries are skipped, so "A", "", "B" reads as "A, B".
            for (const std::string& n : order)
              if (!n.empty()) names += (names.empty() ? "" : ", ") + n;
            const std::string line = fmt::format("ranking {} (crown: {})", names, crown.empty() ? "none" : crown);
            // Every re-sort is counted; the log shows those that changed the order or the crown.
            if (line != _lastRanking) run.Log.Add("HUD: " + line);
            _lastRanking = line;
          });
    UITimeController* clock = UITimeController::Instance();
    if (UIHuntModeLeaderBoard* ranking = UIHuntModeLeaderBoard::Instance())
      run.Log.Add(fmt::format("HUD: ranking {} with {} entries",
                              ranking->GetGameObject().ActiveSelf() ? "shown" : "switched off",
                              ranking->GetPlayerList().size()));
    // ActiveSelf covers only an object's own switch, so the clock counts as shown when both its
    // object and its time panel are on.
    run.Log.Add(std::string("HUD: clock ") + (clock && clock->GetGameObject().ActiveSelf() && clock->RemTimePanel() &&
                                                      clock->RemTimePanel()->ActiveSelf()
                                                  ? "shown"
                                                  : "hidden"));
  }

  void Frame(MatchRun& run) override {
    if (!run.Started) return;
    MatchLog& log = run.Log;
    if (UITimeController* clock = UITimeController::Instance()) {
      const std::string text = clock->RemainingTimeText() ? clock->RemainingTimeText()->GetText() : "";
      const bool shown =
          clock->GetGameObject().ActiveSelf() && clock->RemTimePanel() && clock->RemTimePanel()->ActiveSelf();
      // The same text stays up for many frames, so only a changed one is looked at. The first is
      // always logged, later ones on full half minutes: "2:30" is 150 seconds and is logged,
      // "2:29" is 149 and is not.
      if (shown && text != _clockText && !text.empty()) {
        const int seconds = Seconds(text);
        if (_clockText.empty() || seconds % 30 == 0) log.Add("HUD: clock " + Quoted(text));
        _clockText = text;
      }
    }
    if (UIWarningPanel* warnings = UIWarningPanel::Instance()) {
      UITimeWarning* time = warnings->TimeWarningPanel();
      // Opened can return true only if its argument was true, so time is not null in the line that
      // reads its text.
      if (_timeWarning.Opened(time && time->IsShown()))
        log.Add("HUD: warning " + Quoted(time->RemainingTimeText()->GetText()));
      UIPlayerDeadWarning* dead = warnings->PlayerDeadWarningPanel();
      // The opening is remembered instead of logged at once, because the name text may still be
      // empty in that frame. The log line waits for the first frame with a name.
      if (_deadWarning.Opened(dead && dead->IsShown())) _deadPending = true;
      if (_deadPending && dead && dead->PlayerNameText() && !dead->PlayerNameText()->GetText().empty()) {
        _deadPending = false;
        log.Add("HUD: death warning " + Quoted(dead->PlayerNameText()->GetText()));
      }
    }
    if (UIBossStatusPanel* boss = UIBossStatusPanel::Instance()) Notices(log, "boss", *boss, _boss);
    if (UICashRewardStatusPanel* cash = UICashRewardStatusPanel::Instance()) Notices(log, "cash", *cash, _cash);
    if (UINextWaveInfoPanel* wave = UINextWaveInfoPanel::Instance()) {
      // Step runs in hidden frames too, since it needs them to log the end of the countdown.
      _wave.Step(log, "next wave", wave->IsCountdownShown(), wave->RemainingText());
      if (_waveText.Opened(wave->IsAnnouncementShown())) log.Add("HUD: " + Quoted(wave->AnnouncementText()));
    }
    if (UIPlayerProgress* bar = UIPlayerProgress::Instance()) {
      const std::string level = bar->LevelText ? bar->LevelText->GetText() : "";
      // An empty text is not logged but is still stored, so the same level is logged again if it
      // returns after a blank.
      if (level != _levelText && !level.empty()) log.Add("HUD: level bar " + Quoted(level));
      _levelText = level;
    }
    SkillPopup(log);
    // The panel keeps the running total, so the value is copied and not added up. If the panel is
    // gone, the last total read stays for the report.
    if (UIDamagePanel* flash = UIDamagePanel::Instance()) _flashes = flash->FlashCount();
    if (UIRevivePanel* revive = UIRevivePanel::Instance()) {
      const std::string text = revive->RemainingTimeText() ? revive->RemainingTimeText()->GetText() : "";
      _revive.Step(log, "revive", revive->IsShown(), text);
    }
  }

  void Report(MatchRun& run) override {
    (void)run;
    // Ends the ranking subscription, whose handler refers to both this watch and the run.
    _ranked.Reset();
    std::printf("HUD: %d damage flashes, %d ranking re-sorts\n", _flashes, _reRanks);
  }

 private:
  // "1:05" gives 65. A text without a colon or without numbers gives -1, which is no multiple of
  // 30, so the clock check in Frame doesn't log it as a half minute.
  static int Seconds(const std::string& mmss) {
    const size_t colon = mmss.find(':');
    if (colon == std::string::npos) return -1;
    try {
      return std::stoi(mmss.substr(0, colon)) * 60 + std::stoi(mmss.substr(colon + 1));
    } catch (...) {
      return -1;
    }
  }

  // Each status panel needs its own set of tracks; sharing one would mix up the openings of the
  // boss and cash panels.
  struct StatusTrack {
    CountdownTrack Countdown;
    ShownTrack Indicator, Winner, Reward;
  };

  // Serves the boss and cash panels alike through their common base; what is the word that tells
  // them apart in the log. All four tracks are stepped on each call, whether or not something is
  // shown.
  static void Notices(MatchLog& log, const char* what, UIMapObjectStatusPanel& panel, StatusTrack& track) {
    track.Countdown.Step(log, what, panel.IsCountdownShown(), panel.CountdownText());
    if (track.Indicator.Opened(panel.IsIndicatorShown())) log.Add(fmt::format("HUD: {} indicator shown", what));
    if (track.Winner.Opened(panel.IsWinnerInfoShown()))
      log.Add(fmt::format("HUD: {} winner notice {} {}", what, Quoted(panel.WinnerName()),
                          Quoted(panel.WinnerRewardInfoText())));
    if (track.Reward.Opened(panel.IsRewardShown()))
      log.Add(fmt::format("HUD: {} reward {} {}", what, Quoted(panel.RewardText()), Quoted(panel.MultiplyText())));
  }

  // Follows one offer from the frame its cards are filled until the popup closes, with _offerShown
  // marking the time between. A popup that closes before its second card shows leaves no log line.
  void SkillPopup(MatchLog& log) {
    UISkillStatPanelControl* popup = UISkillStatPanelControl::Instance();
    if (!popup) return;
    UISkillStatObject* first = popup->Card(0);
    UISkillStatObject* second = popup->Card(1);
    // Both cards are filled in once the second one shows.
    const bool filled = popup->IsOpen() && first && second && second->GetGameObject().ActiveSelf();
    if (filled && !_offerShown) {
      _offerShown = true;
      // A card without a name label is logged as an empty pair of quotes.
      auto name = [](UISkillStatObject* card) { return card && card->SkillName ? card->SkillName->GetText() : ""; };
      log.Add(fmt::format("HUD: skill cards {} | {}", Quoted(name(first)), Quoted(name(second))));
    }
    // The popup isn't asked what was chosen: the pick is read from the local hero as the last
    // entry of its acquired stats. Without an app, hero, stat controller or entry the log says
    // "nothing".
    if (_offerShown && !popup->IsOpen()) {
      _offerShown = false;
      MainApp* app = MainApp::Instance();
      Player* local = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
      SkillStatController* stats = local ? local->SkillStatController() : nullptr;
      log.Add("HUD: skill picked " + (stats && !stats->AcuiredStats().empty()
                                          ? engine::EnumToString(stats->AcuiredStats().back())
                                          : std::string("nothing")));
    }
  }

  std::string _clockText;
  std::string _levelText;
  ShownTrack _timeWarning, _deadWarning, _waveText;
  // Set when the death warning opens and cleared once its name has been logged.
  bool _deadPending = false;
  bool _offerShown = false;
  StatusTrack _boss, _cash;
  CountdownTrack _wave, _revive;
  int _flashes = 0;
  int _reRanks = 0;
  std::string _lastRanking;
  engine::Subscription _ranked;
};

}  // namespace

// Rank 50 places this section after the fight section, which has rank 36.
MATCH_WATCH("hud", 50, HudWatch);
