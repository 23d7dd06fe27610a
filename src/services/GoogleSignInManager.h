#pragma once
// Drives the Google sign-in plugin (silent and interactive sign-in, sign-out), keeps the Google
// user's data in the local preferences and raises OnGoogleSignInResulted with the user, or with
// none when the Google step ended without one. The ID token and the e-mail are never logged.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/sdk/GoogleSignIn.h"

class GoogleSignInManager : public engine::Component, public engine::Singleton<GoogleSignInManager> {
 public:
  // The Google user, or null when the Google step ended without one.
  static inline engine::Event<const sdk::GoogleUser*> OnGoogleSignInResulted;

  // Set by a successful Google sign-in, cleared by sign-out.
  bool IsPlayerAuthnticated = false;

  void SignInGoogleSilently();
  // Interactive sign-in.
  void SignInGoogle();
  // Signs out of the services (credentials kept) and of the plugin, clears the login preferences
  // and raises OnGoogleSignInResulted(null), on which the sign-in manager signs in anonymously.
  void SignOutGoogleSignInSDK();
  const sdk::GoogleUser* SignedInUser() const { return _signedInUser ? &*_signedInUser : nullptr; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnGoogleSignInSucceed(const sdk::GoogleUser& user);
  void Resulted(const sdk::GoogleUser* user) { OnGoogleSignInResulted.Raise(user); }

  // The OAuth web client id of the game's Google project (setting "google.webClientId").
  std::string _idToken;
  std::optional<sdk::GoogleUser> _signedInUser;
};
