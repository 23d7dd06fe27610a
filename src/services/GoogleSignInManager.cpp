/*
 * Runs the Google sign-in step and turns its different endings into one event,
 * OnGoogleSignInResulted. Awake gives the plugin the configuration that both sign-in calls rely
 * on. A silent attempt that faults goes on to the interactive one, while a cancelled attempt, a
 * thrown plugin error or a success without a user ends with null. A success with a user stores the
 * user's data first and then raises the event; sign-out clears that data and raises null.
 */
#include "services/GoogleSignInManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "records/PlayerPrefsManager.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudAuthManager.h"
#include "services/GromvarAnalyticsController.h"

void GoogleSignInManager::Awake() {
  // A duplicate stops here, so it does not set the plugin's configuration a second time.
  if (!ClaimInstance(this, true)) return;
  _idToken = engine::Settings::GetString("google.webClientId", "");
  sdk::GoogleSignInConfiguration configuration;
  configuration.UseGameSignIn = false;
  configuration.WebClientId = _idToken;
  // OnGoogleSignInSucceed stores the ID token and the e-mail, so both have to be requested.
  configuration.RequestIdToken = true;
  configuration.RequestAuthCode = true;
  configuration.RequestEmail = true;
  configuration.RequestProfile = true;
  configuration.ForceTokenRefresh = false;
  configuration.HidePopups = false;
  sdk::GoogleSignIn::SetConfiguration(configuration);
}

void GoogleSignInManager::OnDestroy() { ReleaseInstance(this); }

void GoogleSignInManager::SignInGoogleSilently() {
  engine::Debug::Log("Google signing In silently");
  engine::Task<sdk::GoogleSignInResult> task;
  try {
    task = sdk::GoogleSignIn::SignInSilently();
  } catch (const sdk::GoogleSignInError& e) {
    engine::Debug::LogError("Silent Sign In Failed: {0}", e.what());
    Resulted(nullptr);
    return;
  }
  // The task can finish after this component is gone; the callback then finds no target and
  // returns without raising the event.
  engine::Ref<GoogleSignInManager> self(this);
  task.Then([self](const sdk::GoogleSignInResult& r) {
    GoogleSignInManager* me = self.Get();
    if (!me) return;
    switch (r.Status) {
      case sdk::GoogleSignInStatus::Cancelled:
        engine::Debug::Log("Silent Sign in Task CAnceled");
        me->Resulted(nullptr);
        break;
      case sdk::GoogleSignInStatus::Faulted:
        engine::Debug::Log("Silent Sign in Task Faulted");
        // No result is raised here, because SignInGoogle raises one when it ends; a second raise
        // would report the same attempt twice.
        me->SignInGoogle();
        break;
      case sdk::GoogleSignInStatus::Success:
        engine::Debug::Log("Task Success");
        if (r.User)
          me->OnGoogleSignInSucceed(*r.User);
        else
          me->Resulted(nullptr);
        break;
    }
  });
}

void GoogleSignInManager::SignInGoogle() {
  engine::Debug::Log("Google signing In");
  engine::Task<sdk::GoogleSignInResult> task;
  try {
    task = sdk::GoogleSignIn::SignIn();
  } catch (const sdk::GoogleSignInError& e) {
    engine::Debug::LogError("Sign In Failed: {0}", e.what());
    Resulted(nullptr);
    return;
  }
  engine::Ref<GoogleSignInManager> self(this);
  task.Then([self](const sdk::GoogleSignInResult& r) {
    GoogleSignInManager* me = self.Get();
    if (!me) return;
    switch (r.Status) {
      case sdk::GoogleSignInStatus::Cancelled:
        engine::Debug::Log("Sign in Task CAnceled");
        me->Resulted(nullptr);
        break;
      case sdk::GoogleSignInStatus::Faulted: {
        engine::Debug::Log("Sign in Task Faulted");
        const std::string stars(26, '*');
        engine::Debug::Log(stars);
        for (const std::string& message : r.InnerErrors) engine::Debug::Log("Message: {0}", message);
        engine::Debug::Log(stars);
        me->Resulted(nullptr);
        break;
      }
      case sdk::GoogleSignInStatus::Success:
        engine::Debug::Log("Sign in Task Success");
        if (r.User)
          me->OnGoogleSignInSucceed(*r.User);
        else
          me->Resulted(nullptr);
        break;
    }
  });
}

void GoogleSignInManager::OnGoogleSignInSucceed(const sdk::GoogleUser& user) {
  // Kept before the raise below, since SignedInUser hands out a pointer into this member. Sign-out
  // resets it, so a handler must not hold the pointer beyond that.
  _signedInUser = user;
  // Names and ids are personal data: the log says only that it happened.
  engine::Debug::Log("Google user signed in");
  PlayerPrefsManager::SetPlayerEmail(user.Email);
  PlayerPrefsManager::SetUserNameForSignin(user.DisplayName);
  PlayerPrefsManager::SetGoogleAccessToken(user.IdToken);
  PlayerPrefsManager::SetPlayerGoogleID(user.UserId);
  IsPlayerAuthnticated = true;
  // Preferences and flag are set by now, so a handler of this event finds the new user's data.
  Resulted(SignedInUser());
  if (auto* attribution = AttributionController::Instance())
    attribution->SendAttributionEvent(AttributionConstants::google_sign_in_achieved);
  if (auto* analytics = CloudAnalyticsController::Product()) analytics->GoogleSignInDone(user.Email);
}

void GoogleSignInManager::SignOutGoogleSignInSDK() {
  if (CloudAuthManager* auth = CloudAuthManager::Instance()) auth->SignOutCloudServices();
  // Without a Google sign-in only the two plugin calls are skipped; the preferences are still
  // cleared and the event is still raised.
  if (IsPlayerAuthnticated) {
    IsPlayerAuthnticated = false;
    sdk::GoogleSignIn::Disconnect();
    sdk::GoogleSignIn::SignOut();
  }
  _signedInUser.reset();
  PlayerPrefsManager::DeletePlayerLoginData();
  Resulted(nullptr);
  engine::Debug::Log("Google signed out");
}
