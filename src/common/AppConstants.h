/*
 * Gathers fixed constants and accessors for configured values as static members, so no instance is
 * needed. The key constants name the entries that the accessors look up at run time, while the
 * numbers and layer names are fixed at build time. Some of the numbers also serve as limits when
 * the content pack is validated, so changing one changes which packs load.
 */
#pragma once
// Values many components share. Deployment identifiers and the backend service account are settings
// (environment GAME_<KEY> or settings.json); the credentials are never logged.
#include <string>
#include <vector>

namespace GromvarConstants {

struct AppConstants {
  static const std::vector<std::string>& Languages();

  // Settings keys of the deployment values.
  static constexpr const char* CloudProjectIdKey = "cloud.project_id";
  static constexpr const char* CloudTestEnvironmentIdKey = "cloud.test_environment_id";
  static constexpr const char* CloudProductionEnvironmentIdKey = "cloud.production_environment_id";
  static constexpr const char* BackendPasswordKey = "backend.password";
  static constexpr const char* BackendUserNameKey = "backend.user_name";
  static constexpr const char* BackendSecretKey = "backend.client_secret";
  static constexpr const char* BackendClientIdKey = "backend.client_id";

  static std::string CLOUD_ProjectID();
  static std::string CLOUD_TestEnvironmentID();
  static std::string CLOUD_ProductionEnvironmentID();
  static constexpr const char* CLOUD_WithdrawCurrency = "ZQV";
  // Backend service account: empty unless configured.
  static std::string GROMVAR_Password();
  static std::string GROMVAR_UName();
  static std::string GROMVAR_Secret();
  static std::string GROMVAR_ClientID();

  static constexpr int Simplified_Game_UntilLevel = 3;
  static constexpr float Simplified_AI_No_Attack_Boss_Life = 0.35f;
  static constexpr int EnergyRefreshTime = 3600;
  // Default hero count for content validation: ids "0" to "16" must each have a record unless the
  // load options give another count.
  static constexpr int CharacterCount = 17;
  // Each end-of-game reward tier must hold at least this many bundles, one per final rank.
  static constexpr int StandartMatchPlayerLimit = 4;
  // Upper limit for the entries of a hero's stat sheet: the content validator accepts 15 and
  // reports 16.
  static constexpr int StatCount = 15;
  static constexpr int SelectableSkillCountInGame = 2;
  static constexpr int PlayerReviveSeconds = 15;

  static constexpr const char* EnemyLayerName = "Enemy";
  static constexpr const char* XPStarLayerName = "XPStar";
  static constexpr const char* PlayerLayerName = "Player";
  static constexpr const char* HealAreaLayerName = "HealArea";
  static constexpr const char* PowerupPointLayerName = "PowerupPoint";
  static constexpr const char* InGameCollectableLayerName = "Collectable";
  static constexpr const char* Wall = "Wall";

  static constexpr int CC_ExpiredControlTime = 999999;

  // Opening colour tags of rich text; the text put after one needs its own closing tag.
  static constexpr const char* DebugCorrect = "<color=#6CC88C>";
  static constexpr const char* DebugError = "<color=#FF7982>";
  static constexpr const char* DebugWarning = "<color=#F8CF8B>";
  static constexpr const char* DebugClean = "<color=#FFFFFF>";
  static constexpr const char* DebugAnalytic = "<color=#D4E784>";

  static constexpr int GW_FreeCount = 2;
  static constexpr int GW_RepeatCount = 4;
  static constexpr int GW_FirstView = 4;
  static constexpr int EndGameChestStart = 3;
};

}  // namespace GromvarConstants
