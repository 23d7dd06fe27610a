#include "services/FacebookManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Social.h"

void FacebookManager::Awake() { ClaimInstance(this, true); }

void FacebookManager::Start() {
  if (Instance() != this) return;  // a duplicate on its way out
  InitFacebook();
}

void FacebookManager::OnDestroy() { ReleaseInstance(this); }

void FacebookManager::InitFacebook() {
  if (sdk::Social::IsInitialized()) {
    sdk::Social::ActivateApp();
    return;
  }
  engine::Ref<FacebookManager> self(this);
  sdk::Social::Initialize(
      [self] {
        if (self) self->InitCallback();
      },
      // The SDK reports whether it covers the game.
      [self](bool hidden) {
        if (self) self->OnHideApp(!hidden);
      });
}

void FacebookManager::InitCallback() {
  if (!sdk::Social::IsInitialized()) {
    engine::Debug::LogWarning("Failed to Initialize the Facebook SDK");
    return;
  }
  // The headless UI has no event-system objects to move under an object of their own.
  sdk::Social::ActivateApp();
}

void FacebookManager::OnHideApp(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }
