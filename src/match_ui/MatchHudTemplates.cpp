/*
 * Builds the match HUD in code and registers it as a template for each UI entry in the game data.
 * RegisterAll picks the entries and Register stores a builder under each name; when the template
 * is instantiated, the builder creates the canvas, then each panel's objects, and wires the
 * components to them. Several panels build their own subtree through a static Create and only need
 * the root.
 */
#include "match_ui/MatchHudTemplates.h"

#include "common/GameDataManager.h"
#include "match_ui/ResultPanels.h"
#include "match_ui/UIBossStatusPanel.h"
#include "match_ui/UICashRewardStatusPanel.h"
#include "match_ui/UIDamagePanel.h"
#include "match_ui/UIHuntModeLeaderBoard.h"
#include "match_ui/UILevelEndWarning.h"
#include "match_ui/UINextWaveInfoPanel.h"
#include "match_ui/UIPlayerDeadWarning.h"
#include "match_ui/UIPlayerProgress.h"
#include "match_ui/UIPlayerStats.h"
#include "match_ui/UIRevivePanel.h"
#include "match_ui/UISkillStatPanelControl.h"
#include "match_ui/UITimeController.h"
#include "match_ui/UITimeWarning.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Text.h"

// Nothing is built here. The builder keeps its own copy of the name because it runs after this
// call has returned, and the same layout is used for every name.
void MatchHudTemplates::Register(const std::string& name) {
  engine::Templates::Register(name, [name](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->AddComponent<engine::Canvas>();

    engine::GameObject* clock = engine::GameObject::Create("UITimeController", &root->GetTransform());
    auto* timeController = clock->AddComponent<UITimeController>();
    engine::GameObject* timePanel = engine::GameObject::Create("RemTimePanel", &clock->GetTransform());
    engine::GameObject* timeText = engine::GameObject::Create("RemainingTimeText", &timePanel->GetTransform());
    // Components find their parts through Wire and not by searching the tree, so a part that is
    // added or replaced has to be passed here too.
    timeController->Wire(timePanel, timeText->AddComponent<engine::Text>());

    engine::GameObject* warnings = engine::GameObject::Create("UIWarningPanel", &root->GetTransform());
    auto* hub = warnings->AddComponent<UIWarningPanel>();
    engine::GameObject* timeWarningObj = engine::GameObject::Create("TimeWarning", &warnings->GetTransform());
    auto* timeWarning = timeWarningObj->AddComponent<UITimeWarning>();
    engine::GameObject* warningPanel = engine::GameObject::Create("TimeWarningPanel", &timeWarningObj->GetTransform());
    engine::GameObject* warningText = engine::GameObject::Create("RemainingTimeText", &warningPanel->GetTransform());
    timeWarning->Wire(&warningPanel->GetTransform(), warningText->AddComponent<engine::Text>());
    // Only the inner panel starts hidden. The object carrying UITimeWarning stays active, so the
    // component can switch the panel on later; the banner, the dead warning and the revive content
    // follow the same pattern.
    warningPanel->SetActive(false);

    engine::GameObject* endObj = engine::GameObject::Create("LevelEndWarning", &warnings->GetTransform());
    auto* endWarning = endObj->AddComponent<UILevelEndWarning>();
    engine::GameObject* banner = engine::GameObject::Create("VictoryPanel", &endObj->GetTransform());
    engine::GameObject* bannerText = engine::GameObject::Create("VictoryText", &banner->GetTransform());
    endWarning->Wire(banner, bannerText->AddComponent<engine::Text>());
    banner->SetActive(false);

    // The hub gets its warnings in two steps: these two here, and the dead warning through
    // WireDeadWarning once it has been built below.
    hub->Wire(timeWarning, endWarning);

    engine::GameObject* deadObj = engine::GameObject::Create("PlayerDeadWarning", &warnings->GetTransform());
    auto* deadWarning = deadObj->AddComponent<UIPlayerDeadWarning>();
    engine::GameObject* deadPanel = engine::GameObject::Create("DeadWarningPanel", &deadObj->GetTransform());
    auto part = [deadPanel](const char* name) { return engine::GameObject::Create(name, &deadPanel->GetTransform()); };
    // The three parts are created inside the argument list, whose evaluation order C++ leaves
    // open, so nothing should depend on their order as children of the panel. Which part goes to
    // which parameter is fixed all the same.
    deadWarning->Wire(&deadPanel->GetTransform(), part("PlayerName")->AddComponent<engine::Text>(),
                      part("PlayerIcon")->AddComponent<engine::Image>(),
                      part("EnemyImage")->AddComponent<engine::Image>());
    deadPanel->SetActive(false);
    hub->WireDeadWarning(deadWarning);

    engine::GameObject* flash = engine::GameObject::Create("UIDamagePanel", &root->GetTransform());
    auto* flashImage =
        engine::GameObject::Create("DamageEffect", &flash->GetTransform())->AddComponent<engine::Image>();
    // Full red with zero alpha: the image is active from the start but invisible until its alpha
    // is raised.
    flashImage->SetColor({1, 0, 0, 0});
    flash->AddComponent<UIDamagePanel>()->Wire(flashImage);

    engine::GameObject* revive = engine::GameObject::Create("UIRevivePanel", &root->GetTransform());
    engine::GameObject* reviveContent = engine::GameObject::Create("PanelContent", &revive->GetTransform());
    auto* reviveText =
        engine::GameObject::Create("RemainingTimeText", &reviveContent->GetTransform())->AddComponent<engine::Text>();
    // The component sits on the outer object and is given the content object below it, which can
    // then be hidden without deactivating the component.
    revive->AddComponent<UIRevivePanel>()->Wire(reviveContent, reviveText);
    reviveContent->SetActive(false);

    // From here on the panels are assembled by their own classes, which attach themselves under
    // the root, so a change to their inner layout belongs there.
    ResultPanels::Create(*root);

    UISkillStatPanelControl::Create(root->GetTransform());
    UIPlayerProgress::Create(root->GetTransform());
    UIBossStatusPanel::Create(root->GetTransform());
    UICashRewardStatusPanel::Create(root->GetTransform());
    UINextWaveInfoPanel::Create(root->GetTransform());
    UIHuntModeLeaderBoard::Create(root->GetTransform(), RankingEntries);
    UIPlayerStats::Create(root->GetTransform());
    return root;
  });
}

// Returns how many templates were registered, which is 0 when the game data is not available yet,
// so it has to be called after GameDataManager exists. Entries of other kinds are passed over: two
// UI entries among five templates give 2.
int MatchHudTemplates::RegisterAll() {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return 0;
  int count = 0;
  for (const TemplateData& t : data->Content().Templates)
    if (t.Kind == "UI") {
      Register(t.Name);
      ++count;
    }
  return count;
}
