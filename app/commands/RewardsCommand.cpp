// `game rewards grant|roll|info|energy|endgame ...` loads the player as `game records` does and shows
// the reward path the way a player meets it: the rolled rewards with their display names, what the
// reward panel shows, the bank before and after, the batched server call and its reply, the box
// contents pop-up, the energy counter with its countdown, and the end-of-match grant with its chest.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "GameApp.h"
#include "GameCommand.h"
#include "common/GameDataManager.h"
#include "common/Utilities.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Json.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Text.h"
#include "progression/ChestInfo.h"
#include "progression/CreateReward.h"
#include "progression/GameEnergyController.h"
#include "progression/RewardManager.h"
#include "progression/RewardPathManager.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/USDCloudSaveController.h"
#include "services/CloudCodeManager.h"
#include "services/TextLocalizationManager.h"

namespace {

// One structure serves all five actions: Source, Box and Key belong to grant, Count to roll,
// HoursAgo to energy, and Rank and Matches to endgame. Words holds the remaining plain arguments.
// A field is optional where "not given" must differ from a real value, as with rank 0, the first
// place.
struct Options {
  std::string Kind;
  std::string Source;
  std::vector<std::string> Words;
  std::optional<std::string> Box;
  std::optional<std::string> Key;
  int Count = 1;
  std::optional<int> HoursAgo;
  std::optional<int> Rank;
  std::optional<int> Matches;
  BootSpec Boot;
};

// Options after the action.
OptionTable Table(Options& o) {
  OptionTable t;
  // The help for the actions and their options is written by hand in these lines, separately from
  // the handlers below. A change to an option or to its default must be made in both places.
  t.Line("  grant SOURCE ENTRY... [--box KIND] [--key KEY]   grant a bundle through the reward path")
      .Line("        SOURCE: SP QUESTS ENDGAME OTHER REWARDLADDER BESTIARY CHEST IAP TROPHYROAD")
      .Line("        ENTRY: TYPE:MIN[-MAX][@HERO], e.g. Gold:10-20 USD:0.1-0.5 CharacterToken:5@3")
      .Line("        --box KIND: a random box instead (RegularBox BigBox MegaBox GameEndBox)")
      .Line(
          "  roll KIND [--count N]          the contents of a random box, rolled N times (default 1); nothing is "
          "credited")
      .Line("  info KIND|ENTRY...             the box contents pop-up of a box kind or a bundle")
      .Line("  energy [--hours-ago H]         the energy check beside the play button (H: hours since the last refill)")
      .Line(
          "  endgame --rank R [--matches N] the end-of-match grant of 0-based rank R (N: the match count, default\n"
          "                                 the hunt play count), then the end-of-match chest when one is due");
  // Builds a handler for one optional text field. The inner lambda refers to the field inside
  // Options and not to this lambda's parameter, so it stays valid after the call returns, for as
  // long as the Options object lives.
  auto text = [](std::optional<std::string>& field) {
    return [&field](const std::string& v) {
      field = v;
      return "";
    };
  };
  t.Text("--box", "", "", text(o.Box)).Text("--key", "", "", text(o.Key));
  // The count is clamped to 1 through 1000, so 0 or -5 becomes 1 and 5000 becomes 1000. The hours
  // are capped at 24 * 365 = 8760, one year. Rank and match count are stored as given.
  t.Int("--count", "", "",
        [&o](int n) {
          o.Count = std::max(1, std::min(n, 1000));
          return "";
        })
      .Int("--hours-ago", "", "",
           [&o](int n) {
             o.HoursAgo = std::min(n, 24 * 365);
             return "";
           })
      .Int("--rank", "", "",
           [&o](int n) {
             o.Rank = n;
             return "";
           })
      .Int("--matches", "", "", [&o](int n) {
        o.Matches = n;
        return "";
      });
  t.Words([&o](const std::string& word, CommandArgs&) -> std::optional<OptionTable::Check> {
    // A word starting with two dashes is declined by returning nullopt, so an unknown option does
    // not end up among the reward entries. Anything else is kept in the order typed.
    if (word.rfind("--", 0) == 0) return std::nullopt;
    o.Words.push_back(word);
    return "";
  });
  t.Seed(o.Boot.Seed, "the random seed (default 1)").DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

// Works in three steps: take the action word, let the table read the rest, then check what that
// action requires. Only the presence of arguments is checked here; source, box and entry names are
// resolved after the boot by the action's own function.
std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("rewards", argv);
  if (args.Done()) {
    args.Fail("say what to do (grant, roll, info, energy or endgame)");
    return std::nullopt;
  }
  o.Kind = args.Next();
  if (o.Kind != "grant" && o.Kind != "roll" && o.Kind != "info" && o.Kind != "energy" && o.Kind != "endgame") {
    args.Fail("\"" + o.Kind + "\" is not a rewards action (grant, roll, info, energy or endgame)");
    return std::nullopt;
  }
  if (!Table(o).Parse(args)) return std::nullopt;
  if (o.Kind == "grant") {
    if (o.Words.empty()) {
      args.Fail("grant needs a source (SP, QUESTS, ENDGAME, OTHER, REWARDLADDER, BESTIARY, CHEST, IAP, TROPHYROAD)");
      return std::nullopt;
    }
    // The first plain word of a grant is its source and the rest are entries: "grant SP Gold:10"
    // leaves Source "SP" and Words holding just "Gold:10". Removing it matters, since Grant reads
    // every remaining word as an entry.
    o.Source = o.Words.front();
    o.Words.erase(o.Words.begin());
    // A box kind alone is enough, and it may also be combined with entries.
    if (o.Words.empty() && !o.Box) {
      args.Fail("grant needs reward entries (TYPE:MIN[-MAX][@HERO]) or --box KIND");
      return std::nullopt;
    }
  }
  if ((o.Kind == "roll" || o.Kind == "info") && o.Words.empty()) {
    args.Fail(o.Kind + " needs a box kind" + (o.Kind == "info" ? " or reward entries" : ""));
    return std::nullopt;
  }
  // Tests whether a rank was given and not its value, so --rank 0 is accepted. EndGame relies on
  // this check when it reads the rank without testing it.
  if (o.Kind == "endgame" && !o.Rank) {
    args.Fail("endgame needs --rank R (the 0-based finishing rank)");
    return std::nullopt;
  }
  return o;
}

// Finds the source by comparing the word with SourceName for the values 0 to 8, so the spelling
// must match exactly. A source added to the enum after value 8 is not found until this bound is
// raised.
std::optional<RewardManager::RewardSource> SourceFrom(const std::string& name) {
  for (int i = 0; i <= 8; ++i) {
    auto s = static_cast<RewardManager::RewardSource>(i);
    if (name == RewardManager::SourceName(s)) return s;
  }
  return std::nullopt;
}

// Relies on the order of the enum: the random box kinds come after Box, so Box itself and anything
// before it is refused along with unknown names.
std::optional<Enums::RewardContentType> BoxFrom(const std::string& name) {
  auto type = engine::EnumFromString<Enums::RewardContentType>(name);
  if (!type || *type <= Enums::RewardContentType::Box) return std::nullopt;
  return type;
}

// TYPE:MIN[-MAX][@HERO]; an error says what did not read.
std::optional<SingleReward> EntryFrom(const std::string& text, std::string& error) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) {
    error = "\"" + text + "\" is not an entry (TYPE:MIN[-MAX][@HERO])";
    return std::nullopt;
  }
  auto type = engine::EnumFromString<Enums::RewardType>(text.substr(0, colon));
  if (!type) {
    error = "\"" + text.substr(0, colon) + "\" is not a reward type";
    return std::nullopt;
  }
  // The hero suffix is cut off before the amount is read. For "CharacterToken:5@3" the text after
  // the colon is "5@3"; hero becomes 3 and "5" is left as the amount. Without an @ the hero stays
  // 0.
  std::string amounts = text.substr(colon + 1);
  int hero = 0;
  if (const size_t at = amounts.find('@'); at != std::string::npos) {
    if (!engine::TryParseInt(amounts.substr(at + 1), hero) || hero < 0) {
      error = "\"" + amounts.substr(at + 1) + "\" is not a hero id";
      return std::nullopt;
    }
    amounts = amounts.substr(0, at);
  }
  double min = 0, max = 0;
  // A leading minus is a debit, not a range.
  const size_t dash = amounts.find('-', 1);
  // With the search starting at the second character, "10-20" splits into 10 and 20, "-5" has no
  // dash to split at and serves as both ends, and "-10--5" splits into -10 and -5.
  const std::string minText = dash == std::string::npos ? amounts : amounts.substr(0, dash);
  const std::string maxText = dash == std::string::npos ? amounts : amounts.substr(dash + 1);
  // Both ends must be numbers and in order. Equal ends are allowed, which is how a single amount
  // passes.
  if (!engine::TryParseDouble(minText, min) || !engine::TryParseDouble(maxText, max) || min > max) {
    error = "\"" + amounts + "\" is not an amount or a range MIN-MAX";
    return std::nullopt;
  }
  // The amounts are parsed as double and stored as float. The casts are required because brace
  // initialization refuses that narrowing when it is implicit.
  return SingleReward{*type, static_cast<float>(min), static_cast<float>(max), hero};
}

// Falls back to the key itself when there is no localization manager, so callers get something
// printable. An empty key comes back empty, which DisplayName uses to detect a missing name.
std::string Translate(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts && !key.empty() ? texts->GetKeyTranslation(key) : key;
}

// Prefers the translated name of the reward type and uses the enum's own name when that is empty.
// Character tokens also get the hero in brackets, since the type alone does not tell whose tokens
// they are.
std::string DisplayName(const SingleReward& r) {
  RewardPathManager* paths = RewardPathManager::Ensure();
  std::string name = Translate(paths->DisplayName(r.RewardType));
  if (name.empty()) name = engine::EnumToString(r.RewardType);
  if (r.RewardType == Enums::RewardType::CharacterToken) {
    // Starts as the numeric ID, so a hero missing from the catalogue, or a missing catalogue,
    // still shows as a number.
    std::string hero = std::to_string(r.RewardID);
    if (GameDataManager* data = GameDataManager::Instance())
      for (const CharacterData& c : data->CharacterDatas())
        if (c.CharacterID == std::to_string(r.RewardID)) hero = c.CharacterName;
    name += " (" + hero + ")";
  }
  return name;
}

// A range of 10 to 20 prints "10 to 20"; when both ends are equal only the one amount is printed.
std::string RangeText(const SingleReward& r) {
  std::string text = engine::ShortestText(r.MinAmount);
  if (r.MinAmount != r.MaxAmount) text += " to " + engine::ShortestText(r.MaxAmount);
  return text;
}

void PrintBundle(const char* title, const SingleRewardContent& bundle) {
  std::printf("%s (%s%s):\n", title, engine::EnumToString(bundle.RewardContentType).c_str(),
              bundle.Name.empty() ? "" : (", " + Translate(bundle.Name)).c_str());
  if (bundle.Reward.empty()) std::printf("  nothing\n");
  for (const SingleReward& r : bundle.Reward) std::printf("  %s: %s\n", DisplayName(r).c_str(), RangeText(r).c_str());
}

// What the reward panel shows: each entry's display amount, and the heroes it unlocks.
void PrintPanel(const RewardManager& rewards) {
  const SingleRewardContent& shown = rewards.ShownReward();
  std::printf("Reward panel (%s animation):\n",
              shown.RewardContentType == Enums::RewardContentType::Single ? "single" : "box");
  const std::vector<float>& values = rewards.GainRewardValues();
  for (size_t i = 0; i < shown.Reward.size(); ++i) {
    const SingleReward& r = shown.Reward[i];
    // The gained values match the shown entries by position. If there are fewer values than
    // entries, the remaining ones show the upper end of their range.
    const float v = i < values.size() ? values[i] : r.MaxAmount;
    // The plus sign is added by hand, while a negative value brings its own minus. Dollars keep
    // two decimals; other amounts are cut to whole numbers, so 12.7 shows as +12.
    std::printf("  %s%s %s\n", v < 0 ? "" : "+",
                r.RewardType == Enums::RewardType::USD ? engine::FormatNumber(v, 2).c_str()
                                                       : std::to_string(static_cast<int>(v)).c_str(),
                DisplayName(r).c_str());
  }
  for (int id : rewards.NewHeroGainIds()) std::printf("  new hero unlocked: %d\n", id);
}

// Holds copies and not references, because the "before" picture must survive the changes a grant
// makes to the live records. The heroes are turned into text at once for the same reason.
struct Snapshot {
  PlayerBankData Bank;
  float Dollars = 0;
  std::string Heroes;
};

Snapshot Take(CloudSaveController& hub) {
  Snapshot s;
  s.Bank = hub.BankDataController->BankData.Data;
  s.Dollars = hub.USDDataController->USDData.Data;
  for (const HeroProgress& h : hub.HeroProgressDataController->GetPlayerCharacterDatas())
    s.Heroes +=
        fmt::format("{}{} (level {}, {} tokens)", s.Heroes.empty() ? "" : ", ", h.ID.value_or("?"), h.Level, h.Token);
  return s;
}

void Print(const char* when, const Snapshot& s) {
  // The figure printed as energy is the bank's TokenBoost field, the same one the energy action
  // uses for its starting value.
  const PlayerBankData& b = s.Bank;
  std::printf(
      "Bank %s: gold %d, gems %d, keys %d, trophies %d, battle tokens %d, energy %d, ad skips %d, mega wheels %d, "
      "piggy wheels %d, dollars %s\n",
      when, b.PlayerGold, b.PlayerDiamond, b.PlayerKey, b.PlayerTrophies, b.BattleTokens, b.TokenBoost, b.AdSkip,
      b.MegaCashWheel, b.PiggyWheel, engine::FormatNumber(s.Dollars, 4).c_str());
  std::printf("  heroes: %s\n", s.Heroes.empty() ? "none" : s.Heroes.c_str());
}

// Prints every server call the grant made, with its reply, and the batch it sent.
class CallWatch {
 public:
  // The events are static and report only what happens after subscribing, so the watch must exist
  // before the grant or the controller that causes the calls. The first handler captures this, so
  // the object has to stay where it was built. _subs holds the subscriptions as long as the watch
  // lives.
  CallWatch() {
    _subs += CloudCodeManager::OnFunctionAnswered.Subscribe(
        [this](const std::string& function, const CloudCodeManager::CallResult& r) {
          ++_answers;
          std::printf("Server %s answered %s\n", function.c_str(),
                      r.Ok() ? r.Reply.dump().c_str() : ("an error: " + r.Error).c_str());
        });
    _subs += RewardManager::OnRewardGranted.Subscribe(
        [](const SingleRewardContent&, RewardManager::RewardSource source, const std::string& key) {
          std::printf("Granted by the service under %s%s\n", RewardManager::SourceName(source),
                      key.empty() ? "" : (", key " + key).c_str());
        });
    _subs += RewardManager::OnRewardRefused.Subscribe(
        [](RewardManager::RewardSource source, const std::string& key, int status) {
          std::printf("Refused by the service: %s%s (status %d); nothing was paid\n", RewardManager::SourceName(source),
                      key.empty() ? "" : (", key " + key).c_str(), status);
        });
  }
  int Answers() const { return _answers; }

 private:
  engine::Subscriptions _subs;
  int _answers = 0;
};

// The first condition is never true, so that pump runs for its full limit and gives work begun by
// the grant time to queue its saves. The second then waits for those saves. In the reverse order
// the count could already be 0 before a save was queued, and the wait would end at once.
void Settle(CloudSaveController& hub) {
  GameApp::Pump([] { return false; }, 1.0);
  GameApp::Pump([&hub] { return hub.PendingSaveCount() == 0; });
}

// Everything typed is resolved before anything is granted, so one bad source, box kind or entry
// ends the action with code 2 and leaves the bank untouched.
int Grant(const Options& o, CloudSaveController& hub) {
  auto source = SourceFrom(o.Source);
  if (!source) {
    std::fprintf(stderr, "game rewards: \"%s\" is not a reward source\n", o.Source.c_str());
    return 2;
  }
  SingleRewardContent bundle;
  bundle.RewardContentType = Enums::RewardContentType::Box;
  if (o.Box) {
    auto box = BoxFrom(*o.Box);
    if (!box) {
      std::fprintf(stderr, "game rewards: \"%s\" is not a random box kind\n", o.Box->c_str());
      return 2;
    }
    bundle.RewardContentType = *box;
  }
  for (const std::string& w : o.Words) {
    std::string error;
    auto entry = EntryFrom(w, error);
    if (!entry) {
      std::fprintf(stderr, "game rewards: %s\n", error.c_str());
      return 2;
    }
    bundle.Reward.push_back(*entry);
  }
  // A single entry without --box is treated as a single reward: "Gold:10" alone becomes Single,
  // while two entries stay a Box. PrintPanel later names the animation by this type.
  if (bundle.Reward.size() == 1 && !o.Box) bundle.RewardContentType = Enums::RewardContentType::Single;
  PrintBundle("Bundle", bundle);
  // The order matters from here on: the snapshot comes first, then the watch, then the grant.
  // Otherwise the printed change or the server's answers would be incomplete.
  const Snapshot before = Take(hub);
  Print("before", before);
  CallWatch watch;
  RewardManager* rewards = RewardManager::Ensure();
  rewards->GainReward(bundle, true, *source, o.Key.value_or(""));
  // The grant completes over several turns of the loop, so its outcome can be read only after this
  // wait.
  GameApp::Pump([rewards] { return rewards->PendingGrant().IsDone(); });
  // The panel is printed only for a paid grant. A refusal reported through OnRewardRefused has
  // already been printed by the watch.
  if (rewards->LastGrantPaid()) PrintPanel(*rewards);
  Settle(hub);
  // Taken after Settle, so that balance changes arriving shortly after the grant are included.
  Print("after", Take(hub));
  return 0;
}

// Takes no records controller, because it only generates contents and prints them. Only the first
// word is read as the box kind, and the rolls are numbered from 1.
int Roll(const Options& o) {
  auto box = BoxFrom(o.Words.front());
  if (!box) {
    std::fprintf(stderr, "game rewards: \"%s\" is not a random box kind (RegularBox BigBox MegaBox GameEndBox)\n",
                 o.Words.front().c_str());
    return 2;
  }
  // The contents only: the amounts are rolled again when a box is granted.
  for (int i = 0; i < o.Count; ++i) PrintBundle(fmt::format("Roll {}", i + 1).c_str(), CreateReward::RandomBox(*box));
  return 0;
}

int Info(const Options& o) {
  SingleRewardContent content;
  // The first word decides how the rest is read. If it names a random box, only the kind and its
  // title key are set and the reward list stays empty; otherwise every word must be a valid entry.
  if (auto box = BoxFrom(o.Words.front())) {
    content.RewardContentType = *box;
    // Indexed by the enum's number, so the order must follow the enum, and a new box kind needs an
    // entry here. BoxFrom lets through only kinds above Box, which is why the leading places are
    // never used as titles.
    static const char* const names[] = {"", "", "BOX_REGULAR", "BOX_BIG", "BOX_MEGA", "BOX_GAME_END"};
    content.Name = names[static_cast<int>(*box)];
  } else {
    content.RewardContentType = Enums::RewardContentType::Box;
    for (const std::string& w : o.Words) {
      std::string error;
      auto entry = EntryFrom(w, error);
      if (!entry) {
        // A mistyped box kind also ends up here, since it is then read as an entry, so the message
        // mentions both possibilities.
        std::fprintf(stderr, "game rewards: %s (or not a box kind)\n", error.c_str());
        return 2;
      }
      content.Reward.push_back(*entry);
    }
  }
  RewardPathManager* paths = RewardPathManager::Ensure();
  ChestInfo* info = ChestInfo::Create(engine::GameObject::Create("RewardsMenu")->GetTransform());
  info->Initialize(content, {540, 960, 0});
  // This condition is never true either; the pop-up gets the full 0.9 of running time before its
  // state is read.
  GameApp::Pump([] { return false; }, 0.9);
  const ChestInfo::View& shown = info->State();
  std::printf("Box contents pop-up \"%s\" (picture %s):\n", shown.Title.c_str(),
              paths->GetBoxImage(content.RewardContentType).c_str());
  if (shown.Lines.empty()) std::printf("  nothing listed\n");
  for (const ChestInfoObject::View& line : shown.Lines)
    std::printf("  [%s%s] %s\n", line.Picture.empty() ? "no picture" : line.Picture.c_str(),
                line.TokenBadge ? ", token badge" : "", line.Value.c_str());
  return 0;
}

int Energy(const Options& o, CloudSaveController& hub) {
  // Moves the stored refill time into the past before the controller is created, so that its check
  // sees the elapsed time. With --hours-ago 5 the time is set 18000 seconds back.
  if (o.HoursAgo)
    PlayerPrefsManager::SetLastEnergyRecoveryTime(
        engine::DateTime::UtcNow().AddSeconds(-3600.0 * *o.HoursAgo).ToGeneralString());
  std::printf("Last refill stored: %s\n", PlayerPrefsManager::LastEnergyRecoveryTime().c_str());
  const Snapshot before = Take(hub);
  // Created ahead of the controller, so that server calls made during its start are printed too.
  CallWatch watch;
  GameEnergyController* energy = GameEnergyController::CreateDefault();
  GameApp::Pump([] { return false; }, 1.2);
  Settle(hub);
  // The first number comes from the snapshot taken before the controller existed and the second
  // from the controller after the wait, so the line shows what the check added.
  std::printf("Energy %d -> %d (maximum %d, +%d an hour)\n", before.Bank.TokenBoost, energy->Energy(),
              GameEnergyController::PlayerMaxEnergy, GameEnergyController::PlayerRecoveryEnergy);
  std::printf("Play button: %s\n", energy->CurrentEnergyText()->GetText().c_str());
  // The countdown text is read only while it is shown; otherwise the line says that it is hidden.
  if (energy->IsCountdownShown())
    std::printf("Countdown: %s (next refill in %s)\n", energy->RemainingTimeText()->GetText().c_str(),
                Utilities::GetRemainingTimeInString(energy->GetRemainingTimeForNextEnergy(), true).c_str());
  else
    std::printf("Countdown: hidden\n");
  // Printed a second time so that a refill time changed by the check can be compared with the one
  // printed at the start.
  std::printf("Last refill stored: %s\n", PlayerPrefsManager::LastEnergyRecoveryTime().c_str());
  return 0;
}

int EndGame(const Options& o, CloudSaveController& hub) {
  const int plays = hub.PlayerStatsController->GetModeData(0).Play;
  // --matches replaces the play count for choosing the reward tier only. The line about chests
  // further down still reports the real count in plays.
  const int matches = o.Matches.value_or(plays);
  RewardManager* rewards = RewardManager::Ensure();
  const RewardManager::EndGameRoll roll = rewards->RollEndGameRewards(matches, *o.Rank);
  // Ranks count from 0 on the command line and from 1 in this output, so --rank 0 prints as rank
  // 1.
  std::printf("Match count %d, rank %d: %s\n", matches, *o.Rank + 1,
              roll.TierFound ? "a reward tier applies" : "no reward tier applies");
  std::printf("Result panel: trophies +%d, battle tokens +%d\n", roll.Trophies, roll.BattleTokens);
  PrintBundle("Granted", roll.Bundle);
  Print("before", Take(hub));
  CallWatch watch;
  // A new identifier for every run gives the grant a key of its own, so repeating the command does
  // not reuse the key of an earlier run.
  const std::string matchId = "cmd-" + engine::NewGuid();
  rewards->GainEndGameRewards(roll, false, matchId + ":ENDGAME");
  GameApp::Pump([rewards] { return rewards->PendingGrant().IsDone(); });
  Settle(hub);
  // Printed before a chest is offered, so the count and the threshold are those that stood before
  // this match's chest.
  std::printf("Hunt matches played %d, chests offered %d, next chest at %d\n", plays,
              PlayerPrefsManager::OpenGameEndChestCount(),
              RewardManager::ChestThreshold(PlayerPrefsManager::OpenGameEndChestCount()));
  if (rewards->EndGameChestAvailable()) {
    // The panel is opened before the chest itself, and the offered count is read again after it: a
    // count of 1 at that point marks the first, predefined chest.
    rewards->EndGameChestRewardPanelOpen();
    std::printf("End-of-match chest offered (%s)\n",
                PlayerPrefsManager::OpenGameEndChestCount() == 1 ? "the first, predefined chest" : "a random chest");
    rewards->ChestOpen();
    // Opening the chest starts a second grant with its own wait. The reward is claimed after the
    // panel has been printed, and Settle then lets the resulting saves finish before the final
    // snapshot.
    GameApp::Pump([rewards] { return rewards->PendingGrant().IsDone(); });
    if (rewards->LastGrantPaid()) PrintPanel(*rewards);
    rewards->ClaimReward();
    Settle(hub);
  } else {
    std::printf("No end-of-match chest this time\n");
  }
  Print("after", Take(hub));
  return 0;
}

// Returns 2 for a wrong command line, 1 when the boot fails or the records are missing, and
// otherwise the code of the action.
int RunRewards(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game rewards: %s\n", error.c_str());
    return 1;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  // The actions use the hub and these four controllers without testing them again, so one that
  // needs a further controller should have it added to this check. The boot has succeeded by now,
  // so this exit must also shut the game down.
  if (!hub || !hub->BankDataController || !hub->USDDataController || !hub->HeroProgressDataController ||
      !hub->PlayerStatsController) {
    std::fprintf(stderr, "game rewards: the player records did not load\n");
    GameApp::Shutdown();
    return 1;
  }
  int rc = 0;
  // Parse has already limited Kind to these five words, so exactly one of the tests matches.
  if (o->Kind == "grant") rc = Grant(*o, *hub);
  if (o->Kind == "roll") rc = Roll(*o);
  if (o->Kind == "info") rc = Info(*o);
  if (o->Kind == "energy") rc = Energy(*o, *hub);
  if (o->Kind == "endgame") rc = EndGame(*o, *hub);
  // Runs after the action has returned, so its local objects, the CallWatch among them, are
  // already destroyed when the game shuts down.
  GameApp::Shutdown();
  return rc;
}

}  // namespace

// The inner parentheses make this three macro arguments; without them the comma between the
// template arguments would make it four.
GAME_COMMAND("rewards", (UsageOf<Options, Table>), RunRewards);
