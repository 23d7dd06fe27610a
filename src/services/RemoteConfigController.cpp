#include "services/RemoteConfigController.h"

void RemoteConfigController::Awake() { ClaimInstance(this, true); }

void RemoteConfigController::OnDestroy() { ReleaseInstance(this); }
