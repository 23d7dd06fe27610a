#pragma once
// Signs the player in to the cloud player services, anonymously or with a Google identity, links an
// anonymous account with Google, signs out and unlinks. Every completed sign-in (and link) raises
// OnCloudAuthenticated at the end of the frame it completed in, so it can be heard more than once
// per run; the cloud-save hub reloads every record on each.
#include <optional>
#include <string>

#include "platform/cloud/PlayerInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "records/RecordServices.h"

namespace sdk {
struct GoogleUser;
}

class CloudAuthManager : public engine::Component, public engine::Singleton<CloudAuthManager>, public IRecordSignIn {
 public:
  // The event itself is the records layer's, so the cloud-save hub below can hear it.
  static inline engine::Event<const cloud::PlayerInfo&>& OnCloudAuthenticated = RecordServices::OnCloudAuthenticated;
  // After a successful link and after a successful Google sign-in; nothing listens to it.
  static inline engine::Event<const cloud::PlayerInfo&> OnCloudLinkedWithGoogle;

  // The player information stored by the last completed anonymous or Google sign-in.
  std::optional<cloud::PlayerInfo> PlayerInfo;
  // Whether the service events have been wired.
  bool IsAuthenticationInitted = false;
  // A guest sign-in that fails is tried again this many times, this many seconds apart (a failure
  // while online would otherwise leave the start-up chain waiting for ever).
  static constexpr int SignInRetryCount = 5;
  static constexpr float SignInRetrySeconds = 2;
  int SignInRetries() const { return _signInRetries; }

  // Handler of OnCloudServicesReady: wires the service events (once) and signs in.
  void CloudServicesInited();
  // Guest when no Google id is stored, else a silent Google sign-in.
  void SignInCloudPlayer();
  engine::Task<void> SignInCloudServicesAnonymously();
  // Handler of GoogleSignInManager::OnGoogleSignInResulted (user null: no Google user).
  void GoogleSignInResulted(const sdk::GoogleUser* user);
  void LinkCloudServicesWithGoogle(const std::string& idToken);
  engine::Task<void> LinkCloudServicesWithGoogleAsync(std::string idToken);
  void SignInCloudServicesWithGoogle(const std::string& idToken);
  engine::Task<void> SignInCloudServicesWithGoogleAsync(std::string idToken);
  // Signs out of the services; the cached credential stays.
  void SignOutCloudServices();
  engine::Task<void> UnLinkGoogleCloudServices();
  // From the preference (true) or from the stored player information (false).
  bool IsGoogleAuthenticated(bool checkFromPlayerPrefs) const;

  // The Google user id of the stored player information; empty without one.
  std::string SignedInGoogleId() const override;
  // The authentication record's controller, added to the hub in its place among the records.
  void AddAuthenticationController(CloudSaveController& hub) override;
  static std::string PlayerIdOf(const cloud::PlayerInfo& info) { return info.Id; }
  // The signed-in player's id ("" when nobody is).
  static std::string CurrentPlayerId();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine TriggerOnCloudAuthenticatedDelayed(cloud::PlayerInfo info);
  engine::Routine RetrySignInDelayed();
  void Authenticated(const cloud::PlayerInfo& info, bool storeAsPlayer);

  engine::Subscriptions _subscriptions;
  engine::Subscriptions _serviceEvents;
  int _signInRetries = 0;
  bool _retrying = false;
};
