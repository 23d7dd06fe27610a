// `game leaderboard NAME` signs in to the backend (setting "backend.url") as the records' load does,
// optionally posts the player's score (the one the cloud service signs from its records; a SCORE
// given is what a screen would show, and the reply says what was kept), and prints one page of the board NAME
// ("CashLeaderboard", "HeroLeaderboard", "test_leaderboard", ...) as a player's leaderboard screen shows it.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BackendLogin.h"
#include "GameApp.h"
#include "GameCommand.h"
#include "app/session/LocalServers.h"
#include "platform/engine/Application.h"
#include "records/PlayerPrefsManager.h"
#include "services/OrbelFabManager.h"

namespace {

// An unset optional means the option was not given, which keeps a posted score of 0 apart from no
// post at all.
struct Options {
  std::string Name;
  int Page = 1;
  std::optional<std::string> Hero;
  std::optional<int> Post;
  std::optional<double> Cash;
  std::optional<std::pair<int, int>> HeroScore;
  BootSpec Boot;
};

OptionTable Table(Options& o) {
  OptionTable t;
  t.Line("  NAME                 the board: CashLeaderboard, HeroLeaderboard, test_leaderboard, ...");
  // Takes the first bare word as the board's name. An empty optional hands the word back as not
  // ours, so options and a second name go on to the table's other handling. The test for an empty
  // word must come first, as the next one reads its first character.
  t.Words([&o](const std::string& word, CommandArgs&) -> std::optional<OptionTable::Check> {
    if (word.empty() || word[0] == '-' || !o.Name.empty()) return std::nullopt;
    o.Name = word;
    return "";
  });
  t.Int("--page", "N", "the page to print (default 1)",
        [&o](int n) {
          o.Page = n;
          return n < 1 ? "--page counts from 1" : "";
        })
      .Text("--hero", "ID", "the hero board of one hero (the backend's id: hero index + 1)",
            [&o](const std::string& v) {
              // Passed on as given, and so one higher than the index --hero-score takes:
              // `--hero-score 4 100 --hero 5` posts for a hero and then shows that same hero's
              // board.
              o.Hero = v;
              return "";
            })
      .Int("--post", "SCORE", "post SCORE to the board first",
           [&o](int n) {
             o.Post = n;
             return "";
           })
      .Number("--cash", "DOLLARS", "post a cash score first (dollars x 10000)",
              [&o](double v) {
                o.Cash = v;
                return "";
              })
      .Custom("--hero-score", "INDEX SCORE", "post SCORE for the hero of that index first", [&o](CommandArgs& args) {
        // Takes two arguments for one option. If the second is missing, the message is replaced by
        // one that names both, since the plain complaint would not say which number is lacking.
        auto index = args.Int("--hero-score");
        if (!index) return false;
        auto score = args.Int("--hero-score");
        if (!score) {
          args.SetError("--hero-score takes a hero index and a score");
          return false;
        }
        o.HeroScore = {*index, *score};
        return true;
      });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("leaderboard", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  // Can be checked only after the table has run, because the name may stand anywhere among the
  // options.
  if (o.Name.empty()) {
    args.Fail("the board's NAME is needed");
    return std::nullopt;
  }
  return o;
}

// Names are other players' text: shown as they are, without control characters.
std::string Plain(const std::string& text) {
  std::string out;
  // The cast matters: where char is signed, the bytes of non-ASCII UTF-8 letters are negative and
  // would be dropped as if below 0x20. "A", tab, "B" becomes "AB", while accented letters pass
  // unchanged.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

// The login watch exists before the boot so that it hears the login made during start-up. A failed
// post does not stop the page from being fetched and printed, but the exit code is then still 1.
int RunLeaderboard(const std::vector<std::string>& args) {
  std::optional<Options> parsed = Parse(args);
  if (!parsed) return 2;
  Options o = *parsed;
  std::string error;
  BackendLoginWatch login;
  // With no backend URL set, the backend runs in this process (and the presence server beside it).
  LocalServers servers;
  o.Boot.Prepared = [&servers] { servers.StartMissing(); };
  if (!GameApp::Boot(o.Boot, error)) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 1;
  }
  std::printf("Backend login: %s\n", login.Outcome().c_str());
  OrbelFabManager* manager = OrbelFabManager::Instance();
  if (!manager) {
    std::fprintf(stderr, "game leaderboard: the backend client is missing from the start-up\n");
    GameApp::Shutdown();
    return 1;
  }
  // Longer than two of the client's own timeouts, so that a request that times out can report its
  // failure before this command gives up. A timeout of 10 seconds gives a wait of 21.
  const double wait =
      2 * engine::Settings::GetDouble(OrbelFabManager::TimeoutSettingKey, OrbelFabManager::DefaultTimeoutSeconds) + 1;
  int status = 0;

  if (o.Post || o.Cash || o.HeroScore) {
    // Three states: no answer yet (outer empty), a refusal (inner empty), or the reply's text. The
    // handler's expression is itself an optional string, so a null body fills the outer one with
    // an empty inner one. Assigning a bare nullopt would clear the outer one and look like no
    // answer.
    std::optional<std::optional<std::string>> reply;
    engine::Subscription sub = OrbelFabManager::OnSetLeaderboardResulted.Subscribe(
        [&](const std::string* body) { reply = body ? std::optional<std::string>(*body) : std::nullopt; });
    // Counted before the request, so that an older problem, such as one from the login, is not
    // printed as the reason for this failure.
    const size_t problems = login.Problems().size();
    // One post per run: a cash score goes before a hero score, and that before a plain one.
    if (o.Cash) {
      const float cash = static_cast<float>(*o.Cash);
      std::printf("Posting cash %g dollars to %s: score %d\n", *o.Cash, o.Name.c_str(),
                  OrbelFabManager::CashScore(cash));
      manager->SetCashLeaderboard(cash, o.Name);
    } else if (o.HeroScore) {
      std::printf("Posting score %d for hero %d (backend hero id %d) to %s\n", o.HeroScore->second, o.HeroScore->first,
                  o.HeroScore->first + 1, o.Name.c_str());
      manager->SetHeroLeaderboard(o.HeroScore->first, o.Name, o.HeroScore->second);
    } else {
      std::printf("Posting score %d to %s\n", *o.Post, o.Name.c_str());
      manager->SetLeaderboard(*o.Post, o.Name);
    }
    GameApp::Pump([&] { return reply.has_value(); }, wait);
    if (!reply) {
      std::printf("Post: no answer within %.0f s\n", wait);
      status = 1;
    } else if (!*reply) {
      const auto all = login.Problems();
      std::printf("Post failed: %s\n", all.size() > problems ? all.back().c_str() : "the backend refused it");
      status = 1;
    } else {
      std::printf("Post reply: %s\n", Plain(**reply).c_str());
    }
  }

  // The same three states as the post's reply, with a null pointer for a failed fetch. The
  // response is not copied, so it has to stay alive until the rows are printed.
  std::optional<const OrbelFab::GetLeaderboardResponse*> page;
  engine::Subscription sub =
      OrbelFabManager::OnGetLeaderboardResulted.Subscribe([&](const OrbelFab::GetLeaderboardResponse* p) { page = p; });
  // Counted again, so a problem the post left behind is not blamed on the fetch.
  const size_t problems = login.Problems().size();
  // A hero given with --hero wins over the board's name, even for the cash board.
  if (o.Hero)
    manager->GetHeroLeaderboard(o.Page, o.Name, *o.Hero);
  else if (o.Name == "CashLeaderboard")
    manager->GetCashLeaderboard(o.Page, o.Name);
  else
    manager->GetLeaderboard(o.Page, o.Name);
  GameApp::Pump([&] { return page.has_value(); }, wait);
  if (!page) {
    std::printf("Leaderboard %s: no answer within %.0f s\n", o.Name.c_str(), wait);
    GameApp::Shutdown();
    return 1;
  }
  if (!*page) {
    const auto all = login.Problems();
    std::printf("Leaderboard %s: could not be fetched: %s\n", o.Name.c_str(),
                all.size() > problems ? all.back().c_str() : "the backend refused it");
    GameApp::Shutdown();
    return 1;
  }
  const OrbelFab::GetLeaderboardResponse& p = **page;
  std::printf("Leaderboard %s%s, page %d of %d (%d players)\n", o.Name.c_str(),
              o.Hero ? (", hero " + *o.Hero).c_str() : "", p.CurrentPage, p.TotalPage, p.TotalItem);
  // Empty when no id is stored. The test on each row checks for that, or a row without an id would
  // be marked as the player's own.
  const std::string me = PlayerPrefsManager::PlayerOrbelFabID();
  if (p.Data.empty()) std::printf("  (no rows)\n");
  for (const auto& row : p.Data) {
    std::string score = std::to_string(row.MaxScore);
    // Cash scores are kept in ten-thousandths of a dollar: 125000 is followed by ($12.50).
    if (o.Name == "CashLeaderboard") {
      char dollars[32];
      std::snprintf(dollars, sizeof dollars, " ($%.2f)", row.MaxScore / 10000.0);
      score += dollars;
    }
    std::printf("  %3d. %-24s %s%s\n", row.Rank, Plain(row.UserResponse.DisplayName).c_str(), score.c_str(),
                row.QXId == me && !me.empty() ? "   <- you" : "");
  }
  GameApp::Shutdown();
  return status;
}

}  // namespace

GAME_COMMAND("leaderboard", (UsageOf<Options, Table>), RunLeaderboard);
