#pragma once
// Initialises the social SDK on its first frame (or reports the app's activation when it already is),
// and stops game time while the SDK's interface covers the game.
#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"

class FacebookManager : public engine::Component, public engine::Singleton<FacebookManager> {
 public:
  void InitFacebook();
  void InitCallback();
  void OnHideApp(bool isGameShown);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
