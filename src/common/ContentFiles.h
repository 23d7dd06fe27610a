#pragma once
// Where each part of the content pack lives, relative to the content folder.
struct ContentFiles {
  static constexpr const char* Characters = "design/characters.json";
  static constexpr const char* Skills = "design/skills.json";
  static constexpr const char* Enemies = "design/enemies.json";
  static constexpr const char* AIStyles = "design/ai_styles.json";
  static constexpr const char* Modes = "design/modes.json";
  static constexpr const char* Seasons = "design/seasons.json";
  static constexpr const char* Pickups = "design/pickups.json";
  static constexpr const char* Waves = "design/waves.json";
  static constexpr const char* Coop = "design/coop.json";
  static constexpr const char* Pools = "design/pools.json";
  static constexpr const char* VFX = "design/vfx.json";
  static constexpr const char* Quests = "design/quests.json";
  static constexpr const char* EndGameRewards = "design/end_game_rewards.json";
  static constexpr const char* Shop = "design/shop.json";
  static constexpr const char* TemplatesDir = "templates";
  // Read at start-up outside the catalogue, and the only source of what they hold.
  static constexpr const char* LocalisationTerms = "i18n/en.json";
  static constexpr const char* RemoteConfigDefaults = "remote_config/defaults.json";
  static constexpr const char* MapsDir = "maps";
};
