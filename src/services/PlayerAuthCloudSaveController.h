#pragma once
// "Player_Authentication_Data": the Google identity of this run of the app and the exchange pay ID
// the wallet verifies. The three Google fields follow the current Google sign-in after every load;
// the pay ID and ID come only from the server (reloaded after a verification). The record carries
// personal data: nothing here logs its values, and the pay ID is shown only masked.
#include <string>

#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "services/PlayerAuthenticationData.h"

namespace sdk {
struct GoogleUser;
}

class PlayerAuthCloudSaveController : public CloudRecordController<PlayerAuthenticationData> {
 public:
  PlayerAuthCloudSaveController();
  CloudPlayerAuthenticationData& AuthData = _held;

  // After a load-all. Present: the stored record, then the Google fields of the signed-in Google
  // user (emptied without one), saved. Absent: a new empty record, saved.
  void Init(bool isExist) override;

  // Takes the Google fields from a signed-in user, or empties them for none; then saves.
  void SetPlayerAuthData(const sdk::GoogleUser* user);
  // The same from separate texts (the token is not stored); then saves.
  void SetPlayerAuthData(const std::string& email, const std::string& name, const std::string& token,
                         const std::string& id);
  void SetCorvaniIDData(const std::string& id);

  // Saves the whole record; after a successful write raises OnPlayerAuthCloudDataUpdated.
  engine::Task<bool> SaveAuthenticationData();
  // Reads the record alone back from the cloud (after a pay-ID verification); raises no event.
  engine::Task<RecordReadOutcome> UpdateData();

  const PlayerAuthenticationData& GetPlayerBasicData() const { return _held.Data; }
  // A returning user who has an exchange ID.
  bool CheckIfAlreadySigninUser() const;

  // A pay ID as logs may show it: all but its last four characters hidden.
  static std::string MaskPayId(const std::string& payId);
};
