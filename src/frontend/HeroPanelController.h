#pragma once
// The Hero page: every catalogue hero in a list (owned first), the shown hero's level, health,
// attack and price, and three buttons: upgrade (one keyed "upgradeHero" call: the service moves the
// tokens, the level and the gold; the page applies its reply), select (the match hero) and try (a
// try-out match with the hero shown). Its whole state is one View; tests and `game` read only it.
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "platform/engine/Text.h"
#include "remote/LevelUpRequirementData.h"

class GromButton;
struct CharacterData;
struct HeroesProgressData;

struct HeroUpgradeAnswer;
class HeroPanelController : public engine::Component, public engine::Singleton<HeroPanelController> {
 public:
  // One list entry, as drawn.
  struct EntryView {
    int Index = 0;
    std::string Id;
    std::string Name;
    int Level = 0;  // stored level
    int Tokens = 0;
    bool Owned = false;
    bool Available = true;     // ready and its season reached
    std::string ProgressText;  // "5 / 10"; empty at maximum level
    std::string LevelForTokenBar;
    float TokenFill = 0;  // 0..1 of the bar
    bool operator==(const EntryView&) const = default;
  };
  struct View {
    std::string HunterCount;             // "5 / 21"
    std::vector<std::string> ListOrder;  // hero ids as the list shows them
    int SelectedIndex = -1;
    std::string SelectedId;
    std::string Name, Level, Health, Attack, AttackRangeType, AttackStyle;
    std::string UpgradeGold;
    bool UpgradeGoldAffordable = false;
    bool UpgradeShown = false;
    bool UpgradeBackShown = false;
    bool SelectShown = false;
    bool UpgradeInFlight = false;
    std::string LastUpgrade;  // what the last upgrade press did
    bool operator==(const View&) const = default;
  };

  // The scene's objects.
  struct Parts {
    engine::GameObject* List = nullptr;  // entries are created under it
    engine::Text* HunterCount = nullptr;
    engine::Text* Name = nullptr;
    engine::Text* Level = nullptr;
    engine::Text* Health = nullptr;
    engine::Text* Attack = nullptr;
    engine::Text* AttackRangeType = nullptr;
    engine::Text* AttackStyle = nullptr;
    engine::Text* UpgradeGold = nullptr;
    engine::GameObject* UpgradeBack = nullptr;
    GromButton* Upgrade = nullptr;
    GromButton* Select = nullptr;
    GromButton* Try = nullptr;
  };

  // Pure rules.
  // A stat at a stored level: health grows by a tenth per level (single precision), damage by 1.
  static float StatValue(const CharacterData& hero, Enums::StatTypes type, int level);
  // The token bar of a hero: text, shown level and fill; at maximum level full with empty texts.
  static EntryView TokenView(int tokens, int level, const LevelUpRequirementData& table);
  // What a press of the upgrade button does with these facts.
  enum class UpgradeCheck { MaxLevel, TokensShort, GoldShort, Ready };
  static UpgradeCheck CheckUpgrade(int tokens, int level, double gold, const LevelUpRequirementData& table);

  void Wire(const Parts& parts);
  void Initialize();
  void RefreshHerosData();
  void HeroPanelActive(Enums::MenuState state);
  // Shows a hero; an index outside the catalogue is refused with a log line.
  void SelectHunter(int selectIndex, const std::string& hunterModelID, bool isActive);
  void SelectHunter();  // the select button
  void UpgradeHunter();
  void TryButtonPressed();
  // A press of an entry (only an available hero is shown).
  void HunterButtonPressed(int index);

  const View& GetView() const { return _view; }
  const std::vector<EntryView>& Entries() const { return _entries; }
  GromButton* EntryButton(int index) const;
  const Parts& GetParts() const { return _parts; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Task<void> Upgrade(int heroId, int index);
  // After the service's upgrade: the hero-upgrade quest of the hero's type and the analytics.
  void Upgraded(int heroId, int index, const HeroUpgradeAnswer& reply);
  // The entry of a hero id (entries are listed owned first, not by id).
  const EntryView* EntryOf(int heroId) const;
  void Apply();
  const CharacterData* HeroAt(int index) const;

  Parts _parts;
  LevelUpRequirementData _levelUpRequirementData;
  std::vector<EntryView> _entries;
  std::vector<engine::Ref<GromButton>> _entryButtons;
  std::vector<engine::Ref<engine::GameObject>> _entryObjects;
  View _view;
  bool _isActive = false;
  engine::Subscriptions _subscriptions;
  engine::Subscriptions _buttons;
};
