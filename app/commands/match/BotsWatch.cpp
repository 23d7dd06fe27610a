// What `game match` prints of the bots and the autopilot: every state change with --trace-bots, and
// at the end each hero's place by match XP with its kills, XP, level, dollars and the seconds its
// machine spent in each state; for a co-op defender also its route, retreats and boosters bought.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "MatchWatch.h"
#include "ai/bots/AIDefendState.h"
#include "ai/bots/AIStateMachine.h"
#include "common/CharacterData.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerSorroundingController.h"
#include "heroes/PlayerXPController.h"
#include "match/Autopilot.h"
#include "match/GameManager.h"
#include "platform/engine/GameObject.h"

namespace {

// A character Rex played by Ann gives Rex "Ann". A null hero gives ? with empty quotes, so a trace
// line can always be formed.
std::string HeroName(Player* hero) {
  const CharacterData* character = hero ? hero->GetCharacterData() : nullptr;
  return fmt::format("{} \"{}\"", character ? character->CharacterName : std::string("?"),
                     hero ? hero->GetPlayerName() : std::string());
}

// A copy of everything Report prints for one hero, taken when the match ends so that no hero or
// machine is needed later. Ended fills it by position, so the order of the fields matters.
struct Row {
  std::string Name;
  bool IsBot = false;
  std::string Style;
  int XP = 0, Kills = 0, Level = 0;
  float Dollars = 0;
  // Indexed by the numeric value of PlayerAIStates; empty for a hero without a state machine.
  std::vector<double> Seconds;
  std::string Defence;  // co-op: route, retreats and boosters; empty when it never defended
};

// The hero must not be null. Counters come from the machine's defend state, and booster purchases
// from the hero's surrounding controller, or 0 if it has none.
std::string Defence(AIStateMachine& machine, Player* hero) {
  const auto* defend = dynamic_cast<const AIDefendState*>(machine.DefendState.get());
  const double seconds = machine.SecondsPerState()[static_cast<int>(Enums::PlayerAIStates::Defend)];
  // No time spent defending means an empty string, and Report then leaves out the defence line.
  // This is how heroes outside co-op defence are skipped.
  if (!defend || seconds <= 0) return {};
  const auto* around = hero->GetGameObject().GetComponent<PlayerSorroundingController>();
  return fmt::format("{} route points reached{}, {} retreats, boosters bought: {} level-up, {} heal",
                     defend->RoutePointsReached, defend->_isAtDefendBase ? " (holding the last)" : "", defend->Retreats,
                     around ? around->LevelUpPurcaseCount() : 0, around ? around->HealPurcaseCount() : 0);
}

class BotsWatch : public MatchWatch {
 public:
  void Options(OptionTable& table) override {
    table.Flag("--trace-bots", "print every state change of the bots and the autopilot", [this] { _trace = true; });
  }

  void Subscribe(MatchRun& run, engine::Subscriptions& subs) override {
    // Cleared even when tracing is off, so rows of an earlier match cannot reach this report.
    _rows.clear();
    if (!_trace) return;
    // The handler copies this pointer, so the log has to outlive the subscription.
    MatchLog* log = &run.Log;
    subs += AIStateMachine::OnStateChanged.Subscribe(
        [log](AIStateMachine* machine, Enums::PlayerAIStates from, Enums::PlayerAIStates to) {
          Player* hero = machine ? machine->RelatedPlayer.Get() : nullptr;
          // A state machine can also drive a real player's hero; such a machine is labelled
          // autopilot, and any other is labelled bot.
          log->Add(fmt::format("{} {}: {} -> {}", hero && hero->IsRealPlayer() ? "autopilot" : "bot", HeroName(hero),
                               engine::EnumToString(from), engine::EnumToString(to)));
        });
  }

  void Ended(MatchRun& run) override {
    if (!run.Game) return;
    for (const auto& [participant, ref] : run.Game->PlayerDictionary) {
      Player* hero = participant ? participant->GetPlayer() : nullptr;
      PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
      // A missing participant, hero or XP controller drops the entry, since there would be nothing
      // to rank it by.
      if (!xp) continue;
      AIStateMachine* machine = hero->GetGameObject().GetComponent<AIStateMachine>();
      // A machine on the hero itself is used first. Otherwise the autopilot's is used, but only if
      // it is steering this very hero. With neither, style, states and defence stay empty and only
      // the place line is printed.
      if (!machine && Autopilot::Instance() && Autopilot::Instance()->Hero() == hero)
        machine = Autopilot::Instance()->Machine();
      // An empty player reference marks a bot. The level is stored counting from zero, so 1 is
      // added for display: a stored 0 prints as level 1.
      Row row{HeroName(hero),
              ref.IsNone(),
              "",
              xp->GetPlayerGainTotalXP(),
              xp->TotalKilledEnemies(),
              xp->GetPlayerLevel() + 1,
              xp->GetPlayerUSDIncome(),
              {},
              {}};
      if (machine) {
        row.Seconds = machine->SecondsPerState();
        if (machine->AIStyle) row.Style = engine::EnumToString(machine->AIStyle->AIStyle);
        row.Defence = Defence(*machine, hero);
      }
      _rows.push_back(row);
    }
    // Highest XP first, and the stable sort keeps equal heroes in dictionary order. XP of 300, 500
    // and 300 gives 500, then the first 300, then the second, at places 1, 2 and 3.
    std::stable_sort(_rows.begin(), _rows.end(), [](const Row& a, const Row& b) { return a.XP > b.XP; });
  }

  void Report(MatchRun&) override {
    // Nothing is printed, not even the heading, if no hero was recorded.
    if (_rows.empty()) return;
    std::printf("Places by match XP:\n");
    int place = 0;
    for (const Row& r : _rows) {
      // The word bot is padded to the width of local so that the names line up.
      std::printf("  %d. %s %s%s: %d XP, level %d, %d kills, $%.4f\n", ++place, r.IsBot ? "bot  " : "local",
                  r.Name.c_str(), r.Style.empty() ? "" : (" (" + r.Style + ")").c_str(), r.XP, r.Level, r.Kills,
                  r.Dollars);
      std::string states;
      // The index is cast back to the enum for its name. States under 0.005 s are skipped, which
      // hides those never entered or barely touched; 12.34 s prints as 12.3 s.
      for (size_t s = 0; s < r.Seconds.size(); ++s)
        if (r.Seconds[s] >= 0.005)
          states += fmt::format("{}{} {:.1f} s", states.empty() ? "" : ", ",
                                engine::EnumToString(static_cast<Enums::PlayerAIStates>(s)), r.Seconds[s]);
      if (!states.empty()) std::printf("     states: %s\n", states.c_str());
      if (!r.Defence.empty()) std::printf("     defence: %s\n", r.Defence.c_str());
    }
  }

 private:
  bool _trace = false;
  std::vector<Row> _rows;
};

}  // namespace

MATCH_WATCH("bots", 40, BotsWatch);
