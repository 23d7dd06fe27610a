#pragma once
// "grantReward" {source, key, ...}: a reward bundle the client shows, decided here from what the
// service recorded itself and paid at most once per source and key (a replay answers the first
// reply). The client never names an amount; the reply's "rewards" list is what was credited
// (hero tokens naming the hero chosen here), one ledger row per balance change.
//   CHEST    key n (1, 2, ...): once the hunt matches the service counted reach ChestThreshold(n);
//            chest 1 is the design's first chest, later ones a roll of the remote GameEndBox table.
//   ENDGAME  key = match id, "rank" (0-based place, -1 for the modes without tiers, which send
//            "trophies" and "battleTokens"): a match the service saw start and last its mode's
//            least length. The tier is the service's for its own count of matches before this one;
//            amounts are rolled here; trophies and battle tokens stay within the mode's grant rule,
//            battle tokens within the energy, which they spend.
//   SP       key "season/track": the season-end payout of the season just before the one in force,
//            once it has ended: every tier of the track whose flag is unset (unreached ones too),
//            the flags set in the same transaction.
//   QUESTS   "list" (1 daily, 2 weekly, 3 co-op, 4 hunt), "period" (a daily or weekly list's stored
//            refresh time), "quest" (its index): the quest of the service's copy of the list (the
//            design's co-op and hunt lists; a daily or weekly list as stored for a period still
//            running, each quest the pool's), once its progress is reached: finished matches and
//            season-pass and trophy-road claims as the service saw them, other kinds by the quest
//            record. A daily or weekly list pays at most four quests per period.
//   BESTIARY "list" (0 the general list), "species", "milestone": the remote milestone reward, in
//            order, once, while the targets of every species' highest claimed milestone together
//            stay within the kills of the "sessionStats" lines the service took. The daily and weekly
//            lists are not checked yet (501).
//   OTHER    a developer build only: pays the "rewards" it names.
// Any other source pays nothing (status 501). Refusals answer "rewards": [] and change nothing.
//
// "refillEnergy": the energy (bank TokenBoost) refilled by the service's own rule, RefillAmount for
// every whole RefillSeconds since its own refill mark, up to MaxEnergy; the mark advances by the
// periods counted (to now when full). "rewardStatus": the counts a client copies (chests opened,
// hunt matches, the next chest's threshold, energy and the seconds to its next refill).
#include <string>

#include "platform/cloud/FunctionContext.h"

namespace cloud {
class FunctionRegistry;
}

class RewardGrantFunctions {
 public:
  static constexpr int MaxEnergy = 200;
  static constexpr int RefillAmount = 30;
  static constexpr int RefillSeconds = 3600;

  static void Register(cloud::FunctionRegistry& registry);
  // Hunt matches chest n (1-based) needs: 3, 6, 8, 11, 13, ... (+3 and +2 in turn).
  static int ChestThreshold(int chest);
  // Refills the energy by the service's rule; returns the seconds to the next refill (0 when full).
  static int RefillEnergy(cloud::FunctionContext& ctx);
};
