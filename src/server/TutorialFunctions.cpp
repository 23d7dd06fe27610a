/*
 * Serves the one call that brings a player's piggy-wheel balance from below one up to one, and
 * remembers in a table of its own that the player has had it. The handler checks the argument,
 * prepares the table and the bank, then looks for the stored fact before it touches the balance.
 * The fact is written last, so a refusal on the way leaves the grant open for a later call.
 */
#include "server/TutorialFunctions.h"

#include <string>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "server/BankFunctions.h"
#include "server/ServerRewards.h"

namespace {

void EnsureTable(cloud::FunctionContext& ctx) {
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS tutorial_grants ("
      "  player_id TEXT NOT NULL, grant_name TEXT NOT NULL, granted INTEGER NOT NULL,"
      "  PRIMARY KEY (player_id, grant_name)) WITHOUT ROWID");
}

bool AlreadyGranted(cloud::FunctionContext& ctx, const std::string& grant) {
  // The row's existence decides, not its granted column: a row with granted 0 also closes the
  // grant.
  auto st = ctx.Db().Prepare("SELECT 1 FROM tutorial_grants WHERE player_id = ?1 AND grant_name = ?2");
  st.Bind(1, ctx.PlayerId()).Bind(2, grant);
  return st.Step();
}

cloud::FunctionReply GrantTutorialPiggySpin(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string tutorial = in.Text(TutorialFunctions::TutorialKey, 1, 32);
  if (!in) return in.Refusal();
  if (tutorial != TutorialFunctions::PiggyTutorial)
    return cloud::FunctionReply::StatusMessage(400, "argument 'tutorial' names no tutorial with a grant");
  const std::string balance = ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::PiggyWheel));
  EnsureTable(ctx);
  BankFunctions::EnsureBank(ctx);
  double count = ctx.Balance(balance);
  // Filled with the count before the grant, which is already the right answer for a repeated call;
  // the paying path overwrites both fields below.
  engine::Json reply = {{"granted", 0}, {"PiggyWheel", static_cast<int64_t>(count)}};
  if (AlreadyGranted(ctx, tutorial)) {
    engine::Debug::LogWarning("{0} paid nothing to player {1}: the tutorial's spin was given before",
                              TutorialFunctions::PiggySpinFunction, ctx.PlayerId());
    return cloud::FunctionReply::Ok(reply);
  }
  int granted = 0;
  // A count of 0 becomes 1 and reports granted 1; a count of 3 stays 3 and reports granted 0, yet
  // both go on to the insert.
  if (count < 1) {
    // Checked before the change. This return comes before the insert, so the player can ask again
    // once there is room.
    if (ctx.CreditRoom(balance) < 1) {
      engine::Debug::LogWarning("{0} refused for player {1}: over the cap", TutorialFunctions::PiggySpinFunction,
                                ctx.PlayerId());
      return cloud::FunctionReply::StatusMessage(429, "the piggy-wheel spins are over their cap");
    }
    ctx.ChangeBalance(balance, 1, TutorialFunctions::PiggySpinFunction);
    granted = 1;
  }
  // Used up whether it paid or the bank held spins already: the tutorial's spin is once per player.
  ctx.Db()
      .Prepare("INSERT INTO tutorial_grants (player_id, grant_name, granted) VALUES (?1, ?2, ?3)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, tutorial)
      .Bind(3, static_cast<int64_t>(granted))
      .Step();
  reply["granted"] = granted;
  // Read again rather than computed, so the reply shows the balance as it stands after the change.
  reply["PiggyWheel"] = static_cast<int64_t>(ctx.Balance(balance));
  return cloud::FunctionReply::Ok(reply);
}

}  // namespace

void TutorialFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register(PiggySpinFunction, GrantTutorialPiggySpin, cloud::FunctionOptions{TutorialKey, true});
}
