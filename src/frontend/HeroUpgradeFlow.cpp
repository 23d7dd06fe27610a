/*
 * Forwards the upgrade to the cloud code client and copies any reply across without looking at its
 * status, so callers must check Status even when a result comes back.
 */
#include "frontend/HeroUpgradeFlow.h"

#include "services/CloudCodeManager.h"

bool HeroUpgradeFlow::CanAsk() { return CloudCodeManager::Instance() != nullptr; }

engine::Task<std::optional<HeroUpgradeAnswer>> HeroUpgradeFlow::Upgrade(int heroId) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) co_return std::nullopt;
  std::optional<CloudCodeManager::UpgradeHeroResponse> reply = co_await code->CloudCodeUpgradeHero(heroId);
  if (!reply) co_return std::nullopt;
  co_return HeroUpgradeAnswer{reply->status, reply->message, reply->level, reply->tokens, reply->gold};
}
