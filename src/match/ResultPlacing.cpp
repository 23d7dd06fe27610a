/*
 * Works out where the local hero finished. PlaceLocalPlayer reduces the live match to small ids,
 * XP totals and a death order, and Place ranks those plain values without touching the match, so
 * it can be called with made-up heroes too.
 */
#include "match/ResultPlacing.h"

#include <algorithm>

#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"

PlacingResult ResultPlacing::Place(const std::vector<PlacingHero>& heroes, const std::vector<int>& deathOrder,
                                   int localId) {
  PlacingResult r;
  std::vector<PlacingHero> sorted = heroes;
  // The sort must be stable: it is what keeps heroes with equal XP in registration order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const PlacingHero& a, const PlacingHero& b) { return a.TotalXP > b.TotalXP; });
  const auto local = std::find_if(sorted.begin(), sorted.end(), [&](const PlacingHero& h) { return h.Id == localId; });
  std::vector<int> living;
  for (const PlacingHero& h : sorted)
    if (!h.Dead) living.push_back(h.Id);
  r.LivingCount = static_cast<int>(living.size());
  r.DeadCount = static_cast<int>(deathOrder.size());
  // An unknown local id leaves all places at -1, but the two counts are already filled in.
  if (local == sorted.end()) return r;
  if (!local->Dead) {
    r.LivingPlace = static_cast<int>(std::find(living.begin(), living.end(), localId) - living.begin());
    r.Place = r.LivingPlace;
    return r;
  }
  // Read from the last death back; a dead hero missing from the list counts as the first to die.
  const auto fromLast = std::find(deathOrder.rbegin(), deathOrder.rend(), localId);
  // With 2 living heroes and deaths {3, 1}, hero 1 died last and gets dead place 0, so place 2;
  // hero 3 gets dead place 1, so place 3.
  r.DeadPlace = fromLast == deathOrder.rend() ? r.DeadCount : static_cast<int>(fromLast - deathOrder.rbegin());
  r.Place = r.LivingCount + r.DeadPlace;
  return r;
}

PlacingResult ResultPlacing::PlaceLocalPlayer(PlayerNetworkObject** localPlayer) {
  std::vector<PlacingHero> heroes;
  std::vector<int> deaths;
  // Ids start at 0, so -1 matches no hero when the local player is not found.
  int localId = -1;
  GameManager* gm = GameManager::Instance();
  MainApp* app = MainApp::Instance();
  PlayerNetworkObject* local = app ? app->GetPlayerNetworkData(net::PlayerRef::None()) : nullptr;
  if (localPlayer) *localPlayer = local;
  if (gm) {
    // An id is the position among the participants that still resolve. For entries A, gone, B the
    // ids are A 0 and B 1.
    int id = 0;
    for (const auto& [participant, ref] : gm->PlayerDictionary) {
      PlayerNetworkObject* p = participant.Get();
      if (!p) continue;
      Player* hero = p->GetPlayer();
      PlacingHero h;
      h.Id = id;
      // A participant without a hero ranks as living with 0 XP.
      h.TotalXP = hero && hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerGainTotalXP() : 0;
      h.Dead = hero ? hero->IsDead() : false;
      if (p == local) localId = id;
      heroes.push_back(h);
      ++id;
    }
    for (const auto& dead : gm->GetDeadPlayers()) {
      // Counts again by the same rule as above, skipping unresolved participants; otherwise the
      // death ids would point at other heroes.
      int did = 0;
      for (const auto& [participant, ref] : gm->PlayerDictionary) {
        if (participant.Get() && participant.Get() == dead.Get()) {
          deaths.push_back(did);
          break;
        }
        if (participant.Get()) ++did;
      }
    }
  }
  PlacingResult r = Place(heroes, deaths, localId);
  engine::Debug::Log("Player order: {0}", Describe(r));
  return r;
}

std::string ResultPlacing::Describe(const PlacingResult& r) {
  return "place " + std::to_string(r.Place) + ", among the living " + std::to_string(r.LivingPlace) + " of " +
         std::to_string(r.LivingCount) + ", among the dead " + std::to_string(r.DeadPlace) + " of " +
         std::to_string(r.DeadCount);
}
