#pragma once
// The wallet page's tab for a player not signed in with Google: it leads to the Google sign-in.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class WalletPanelGoogleSignInTab : public engine::Component {
 public:
  static WalletPanelGoogleSignInTab* Create(engine::Transform* parent);
  void ActivatePanel();
  void DeactivatePanel();
  // Buttons.
  void GoogleSignInButtonPressed();
  void GoogleSignOutButtonPressed();
  bool IsContentShown() const { return _content && _content->ActiveSelf(); }

 private:
  engine::Ref<engine::GameObject> _content;
};
