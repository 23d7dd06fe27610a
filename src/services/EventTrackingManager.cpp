/*
 * Starts the second analytics SDK from the one instance that holds the singleton; a duplicate
 * leaves Start before reaching Initialize.
 */
#include "services/EventTrackingManager.h"

#include "platform/sdk/SecondAnalytics.h"

void EventTrackingManager::Awake() { ClaimInstance(this, true); }

void EventTrackingManager::Start() {
  if (Instance() != this) return;  // a duplicate on its way out
  Initialize();
}

void EventTrackingManager::OnDestroy() { ReleaseInstance(this); }

void EventTrackingManager::Initialize() { sdk::SecondAnalytics::Start(); }
