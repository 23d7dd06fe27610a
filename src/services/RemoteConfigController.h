#pragma once
// Fetches the remote configuration once the cloud services are up, keeps the JSON text of its 25 keys
// and raises OnDatasFetched when a fetch succeeded; a failed fetch is tried again 3 s later, without limit.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "services/RemoteConfigTexts.h"

class RemoteConfigController : public engine::Component,
                               public engine::Singleton<RemoteConfigController>,
                               public RemoteConfigTexts {
 public:
  static inline engine::Event<> OnDatasFetched;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
