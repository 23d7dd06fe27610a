/*
 * Raises summons where the hero's victims fall and keeps count of them against a cap. AttackEnded
 * spawns and initialises one on the state authority. A summon that ends calls DecreeseSummonCount
 * and then RemoveSummonFromList, which frees its place. Stat changes arrive through the
 * subscription made in Spawned and go to RPC_UpdateSummons, which recomputes cap and level and
 * refreshes the living summons.
 */
#include "heroes/attacks/NecroAttackEnded.h"

#include <algorithm>

#include "heroes/IPlayer.h"
#include "heroes/SkillStatController.h"
#include "heroes/attacks/AttackTargeting.h"
#include "heroes/attacks/NecromancerSummonController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"

void NecroAttackEnded::ResetState() {
  _summonCount = 0;
  _summonLevel = 0;
  // The cap may have grown during play, so it returns to the value that Spawned saved before any
  // stat could change it.
  _maxSummonCount = _templateMaxSummonCount;
  _summonsRaised = 0;
  _summons.clear();
}

void NecroAttackEnded::Spawned() {
  _relatedPlayer = GetComponent<IPlayer>();
  _templateMaxSummonCount = _maxSummonCount;
  if (_relatedPlayer)
    if (SkillStatController* stats = _relatedPlayer->SkillStatController())
      _subscriptions += stats->OnStatChanged.Subscribe(this, [this](Enums::StatTypes s) { UpdateSummons(s); });
}

void NecroAttackEnded::Despawned(net::NetworkRunner*, bool) {
  _subscriptions.Clear();
  _summons.clear();
}

void NecroAttackEnded::AttackEnded(const engine::Vector3& targetPos, int) {
  net::NetworkRunner* runner = Runner();
  // At the cap the kill simply raises nothing; no summon is queued for later.
  if (!HasStateAuthority() || !runner || !_relatedPlayer || _summonCount >= _maxSummonCount) return;
  if (!engine::Templates::Has(_summonAttacker)) {
    if (!_missingTemplateLogged) engine::Debug::LogError("Summon template '{0}' is missing", _summonAttacker);
    _missingTemplateLogged = true;
    return;
  }
  net::NetworkObject* obj = runner->Spawn(_summonAttacker, targetPos);
  auto* summon = obj ? obj->GetGameObject().GetComponent<NecromancerSummonController>() : nullptr;
  // Counting comes after this check, so a failed spawn takes up no place under the cap.
  if (!summon) return;
  ++_summonCount;
  ++_summonsRaised;
  _summons.emplace_back(summon);
  const bool more = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::MoreSummon) > 0;
  // With MoreSummon the lifetime passed on is 9 seconds instead of 5; InitSummon replaces either
  // value in Coop.
  summon->InitSummon(_relatedPlayer, _summonLevel, more ? 9.0f : 5.0f, more ? 2 : 1);
}

void NecroAttackEnded::DecreeseSummonCount() { --_summonCount; }

void NecroAttackEnded::RemoveSummonFromList(NecromancerSummonController* summon) {
  _summons.erase(
      std::remove_if(_summons.begin(), _summons.end(),
                     [summon](const engine::Ref<NecromancerSummonController>& s) { return s.Get() == summon; }),
      _summons.end());
  // The count is lowered separately from the list, so it is held at 0 here in case it was
  // decremented more often than summons were raised.
  if (_summonCount < 0) _summonCount = 0;
}

void NecroAttackEnded::UpdateSummons(Enums::StatTypes) { RPC_UpdateSummons(); }

void NecroAttackEnded::RPC_UpdateSummons() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_UpdateSummons)) return;
  const float more = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::MoreSummon);
  // A MoreSummon of 1 gives 4 and 1.5 gives 6. While the stat is 0 the current cap stands.
  if (more > 0) _maxSummonCount = engine::TruncToInt(more * 4.0f);
  const float evolved = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::EvolvedSummon);
  if (evolved > 0 && engine::TruncToInt(evolved) != _summonLevel) _summonLevel = engine::TruncToInt(evolved);
  // Summons that are gone are dropped before the refresh. This trims the list alone; _summonCount
  // is not touched.
  _summons.erase(
      std::remove_if(_summons.begin(), _summons.end(),
                     [](const engine::Ref<NecromancerSummonController>& s) { return !s || !s->IsSpawned(); }),
      _summons.end());
  for (const engine::Ref<NecromancerSummonController>& summon : _summons)
    if (summon) summon->UpdateSummon();
}
