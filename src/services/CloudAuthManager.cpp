/*
 * Signs the player in to the cloud services, as a guest or through Google, and announces the
 * result. SignInCloudPlayer picks the route from the stored Google id; the Google route comes back
 * through GoogleSignInResulted, which links the token to the current account or, without a usable
 * one, signs in as guest. A link refused because the Google account is already linked becomes a
 * direct Google sign-in. Successful sign-ins and links end in TriggerOnCloudAuthenticatedDelayed,
 * which raises OnCloudAuthenticated, and failed guest sign-ins are retried a limited number of
 * times.
 */
#include "services/CloudAuthManager.h"

#include "common/GameContext.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudServicesManager.h"
#include "services/GoogleSignInManager.h"
#include "services/PlayerAuthCloudSaveController.h"

void CloudAuthManager::Awake() {
  if (!ClaimInstance(this, true)) return;
  RecordServices::SignIn = this;
  // The account-age checks read the signed-in player's creation time.
  GameContext::AccountReader = [] {
    AccountInfo account;
    // The manager is looked up on each call and not captured. Without a signed-in player the
    // default account goes back, so readers have to test HasPlayerInfo before they use CreatedAt.
    CloudAuthManager* auth = CloudAuthManager::Instance();
    if (!auth || !auth->PlayerInfo) return account;
    account.HasPlayerInfo = true;
    account.CreatedAt = engine::DateTime::Parse(auth->PlayerInfo->CreatedAt);
    return account;
  };
}

void CloudAuthManager::OnDestroy() {
  // Only the owner clears the hooks, so a duplicate that is destroyed leaves those of the live
  // instance in place. This has to run before ReleaseInstance, while Instance() can still match.
  if (Instance() == this) GameContext::AccountReader = nullptr;
  if (RecordServices::SignIn == this) RecordServices::SignIn = nullptr;
  ReleaseInstance(this);
}

void CloudAuthManager::OnEnable() {
  _subscriptions += CloudServicesManager::OnCloudServicesReady.Subscribe(this, [this] { CloudServicesInited(); });
  _subscriptions += GoogleSignInManager::OnGoogleSignInResulted.Subscribe(
      this, [this](const sdk::GoogleUser* user) { GoogleSignInResulted(user); });
}

void CloudAuthManager::OnDisable() { _subscriptions.Clear(); }

std::string CloudAuthManager::CurrentPlayerId() {
  return cloud::Authentication::IsSignedIn() ? cloud::Authentication::PlayerId() : std::string();
}

void CloudAuthManager::AddAuthenticationController(CloudSaveController& hub) {
  hub.PlayerAuthDataController = hub.AddController<PlayerAuthCloudSaveController>();
}

std::string CloudAuthManager::SignedInGoogleId() const {
  return PlayerInfo ? PlayerInfo->GoogleUserId() : std::string();
}

bool CloudAuthManager::IsGoogleAuthenticated(bool checkFromPlayerPrefs) const {
  // The preference can answer before the cloud sign-in has finished; the check below it needs a
  // PlayerInfo that a sign-in has filled in.
  if (checkFromPlayerPrefs) return !PlayerPrefsManager::PlayerGoogleID().empty();
  return !SignedInGoogleId().empty();
}

void CloudAuthManager::CloudServicesInited() {
  // Wired once; a sign-in that completed earlier (and set the flag) must not keep them unwired.
  if (_serviceEvents.Size() == 0) {
    IsAuthenticationInitted = true;
    _serviceEvents += cloud::Authentication::SignedIn.Subscribe(
        this, [] { engine::Debug::Log("Player signed in. Player id: {0}", cloud::Authentication::PlayerId()); });
    _serviceEvents += cloud::Authentication::SignInFailed.Subscribe(
        this, [](std::string error) { engine::Debug::LogError("Player sign-in failed: {0}", error); });
    _serviceEvents +=
        cloud::Authentication::SignedOut.Subscribe(this, [] { engine::Debug::Log("Player signed out."); });
    _serviceEvents += cloud::Authentication::Expired.Subscribe(this, [this] {
      engine::Debug::Log("Player session could not be refreshed and expired.");
      SignInCloudPlayer();
    });
  }
  SignInCloudPlayer();
}

void CloudAuthManager::SignInCloudPlayer() {
  // A sign-in asked for anew (a regained connection, an expired session) gets its retries again.
  if (!_retrying) _signInRetries = 0;
  std::string googleId = PlayerPrefsManager::PlayerGoogleID();
  if (googleId.empty()) {
    engine::Debug::Log("Player Login type: Guest.");
    SignInCloudServicesAnonymously();
    return;
  }
  engine::Debug::Log("Player Login type: Google.{0}-", googleId);
  // The silent sign-in reports back through OnGoogleSignInResulted. Without a Google manager no
  // such result would come, so the guest sign-in starts directly.
  if (GoogleSignInManager* google = GoogleSignInManager::Instance())
    google->SignInGoogleSilently();
  else
    SignInCloudServicesAnonymously();
}

void CloudAuthManager::Authenticated(const cloud::PlayerInfo& info, bool storeAsPlayer) {
  // After a link the flag is false: PlayerInfo and the stored cloud id stay as they are here, and
  // only the event goes out. When they are stored, it happens before the event, so its handlers
  // read the new player.
  if (storeAsPlayer) {
    PlayerInfo = info;
    PlayerPrefsManager::SetPlayerCloudID(info.Id);
  }
  StartCoroutine(TriggerOnCloudAuthenticatedDelayed(info));
}

engine::Task<void> CloudAuthManager::SignInCloudServicesAnonymously() {
  // A session that is still valid is reused and only its player info is fetched. If that request
  // fails, the code goes on to a new sign-in.
  if (cloud::Authentication::IsSignedIn() && !cloud::Authentication::IsExpired()) {
    cloud::AuthResult info = co_await cloud::Authentication::GetPlayerInfo().Guard(this);
    if (info.Ok) {
      Authenticated(info.Player, true);
      engine::Debug::Log("Player already signed in anonymously");
      co_return;
    }
  }
  // IsSignedIn can still be true for an expired session, so that session is ended before a new one
  // is asked for.
  if (cloud::Authentication::IsSignedIn() && cloud::Authentication::IsExpired()) cloud::Authentication::SignOut(false);
  cloud::AuthResult result = co_await cloud::Authentication::SignInAnonymously().Guard(this);
  if (!result.Ok) {
    engine::Debug::LogError("Anonymous sign-in failed: {0}", result.Message);
    // With a SignInRetryCount of 3, the first attempt is followed by retries 1 to 3, and the next
    // failure gives up. The count survives from one retry to the next because RetrySignInDelayed
    // sets _retrying.
    if (_signInRetries < SignInRetryCount) {
      ++_signInRetries;
      engine::Debug::LogWarning("Retrying the sign-in in {0} s (retry {1} of {2})", SignInRetrySeconds, _signInRetries,
                                SignInRetryCount);
      StartCoroutine(RetrySignInDelayed());
    } else {
      engine::Debug::LogError("Sign-in gave up after {0} retries", SignInRetryCount);
    }
    co_return;
  }
  _signInRetries = 0;
  engine::Debug::Log("Player signed in anonymously");
  Authenticated(result.Player, true);
}

void CloudAuthManager::GoogleSignInResulted(const sdk::GoogleUser* user) {
  std::string token = PlayerPrefsManager::GoogleAccessToken();
  // The token is read from the preferences, not from the user passed in, so both are needed for a
  // link. A null user means signed out.
  if (user && !token.empty()) {
    LinkCloudServicesWithGoogle(token);
    return;
  }
  if (user)
    engine::Debug::Log("There is something wrong. Google access token deleted.");
  else
    engine::Debug::Log("Google signed out. There is no signedInUser. Signing in user as guest");
  SignInCloudServicesAnonymously();
}

void CloudAuthManager::LinkCloudServicesWithGoogle(const std::string& idToken) {
  LinkCloudServicesWithGoogleAsync(idToken);
}

// The token is taken by value: it is used again after the awaits, when the caller's string may be
// gone.
engine::Task<void> CloudAuthManager::LinkCloudServicesWithGoogleAsync(std::string idToken) {
  if (idToken.empty()) {
    engine::Debug::LogError("Google link refused: the ID token is empty");
    co_return;
  }
  auto link = cloud::Authentication::LinkWithGoogle(idToken);
  cloud::AuthResult result = co_await link.Guard(this);
  if (result.Ok) {
    engine::Debug::Log("Link is successful.");
    cloud::AuthResult info = co_await cloud::Authentication::GetPlayerInfo().Guard(this);
    // The player of the link result stands in when the info request fails, so a completed link is
    // still announced.
    cloud::PlayerInfo player = info.Ok ? info.Player : result.Player;
    engine::Debug::Log("Player id: {0}, Google id: {1}", player.Id, player.GoogleUserId());
    // Link handlers run here at once, before the OnCloudAuthenticated handlers, which wait for the
    // end of the frame.
    OnCloudLinkedWithGoogle.Raise(player);
    Authenticated(player, false);
    co_return;
  }
  switch (result.Error) {
    case cloud::AuthError::AccountAlreadyLinked:
      engine::Debug::Log("Player account allready linked. Logging it existing account");
      SignInCloudServicesWithGoogle(idToken);
      break;
    case cloud::AuthError::Authentication:
      engine::Debug::LogError("Authentication Excepteion: {0}", result.Message);
      // A direct sign-in is tried only without a session, because it would end the current one and
      // could switch the player to another account. Other errors, handled below, leave the session
      // untouched.
      if (!cloud::Authentication::IsSignedIn()) {
        engine::Debug::Log("Signing Player Directly to google");
        SignInCloudServicesWithGoogle(idToken);
      }
      break;
    default:
      engine::Debug::LogError("Request Fail Excepteion: {0}", result.Message);
      break;
  }
}

void CloudAuthManager::SignInCloudServicesWithGoogle(const std::string& idToken) {
  SignInCloudServicesWithGoogleAsync(idToken);
}

engine::Task<void> CloudAuthManager::SignInCloudServicesWithGoogleAsync(std::string idToken) {
  // The current session, often a guest, has to end before the Google account can take its place.
  if (cloud::Authentication::IsSignedIn()) {
    engine::Debug::Log("Allready Signed in. Signing Out First");
    SignOutCloudServices();
  }
  auto signIn = cloud::Authentication::SignInWithGoogle(idToken);
  cloud::AuthResult result = co_await signIn.Guard(this);
  if (!result.Ok) {
    if (result.Error == cloud::AuthError::RequestFailed)
      engine::Debug::LogError("Request Fail Excepteion: {0}", result.Message);
    else
      engine::Debug::LogError("Authentication Excepteion: {0}", result.Message);
    co_return;
  }
  engine::Debug::Log("SignIn is successful.");
  cloud::AuthResult info = co_await cloud::Authentication::GetPlayerInfo().Guard(this);
  cloud::PlayerInfo player = info.Ok ? info.Player : result.Player;
  engine::Debug::Log("Player id: {0}, Google id: {1}", player.Id, player.GoogleUserId());
  // Unlike a link, this can be a different player than before, so PlayerInfo and the stored id are
  // replaced before either event is raised.
  PlayerInfo = player;
  PlayerPrefsManager::SetPlayerCloudID(player.Id);
  OnCloudLinkedWithGoogle.Raise(player);
  StartCoroutine(TriggerOnCloudAuthenticatedDelayed(player));
}

void CloudAuthManager::SignOutCloudServices() {
  cloud::Authentication::SignOut(false);
  engine::Debug::Log("Signed out of the cloud services");
}

engine::Task<void> CloudAuthManager::UnLinkGoogleCloudServices() {
  cloud::AuthResult info = co_await cloud::Authentication::GetPlayerInfo().Guard(this);
  if (!info.Ok) engine::Debug::Log("There is no player linked");
  cloud::AuthResult result = co_await cloud::Authentication::UnlinkGoogle().Guard(this);
  if (!result.Ok) {
    engine::Debug::LogError("Google unlink failed: {0}", result.Message);
    co_return;
  }
  engine::Debug::Log("Google Unlinked");
}

engine::Routine CloudAuthManager::RetrySignInDelayed() {
  co_await engine::WaitForSecondsRealtime(SignInRetrySeconds);
  // Another route may have signed the player in during the wait; a second sign-in would then be
  // pointless.
  if (cloud::Authentication::IsSignedIn()) co_return;
  // Offline, the regained connection starts the chain again; a retry now would only fail.
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    engine::Debug::Log("Sign-in retry skipped: the device has no network");
    co_return;
  }
  // SignInCloudPlayer tests the flag on entry and does not wait for the work it starts, so the
  // flag only has to cover this call. Without it the retry count would go back to zero each time
  // and the limit would never be reached.
  _retrying = true;
  SignInCloudPlayer();
  _retrying = false;
}

// The player info is taken by value because the routine outlives its caller. The wait lets the
// code that finished the sign-in run to its end before the handlers do.
engine::Routine CloudAuthManager::TriggerOnCloudAuthenticatedDelayed(cloud::PlayerInfo info) {
  IsAuthenticationInitted = true;
  co_await engine::EndOfFrame{};
  OnCloudAuthenticated.Raise(info);
}
