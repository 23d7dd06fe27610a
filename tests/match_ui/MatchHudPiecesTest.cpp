/*
 * Builds small HUD object trees by hand, wires the revive, damage and warning pieces to them, and
 * checks what they show. The revive panel is driven by direct calls, the other two by static
 * events of PlayerLifeController. A piece therefore has to be wired before its event is raised,
 * and timed effects move on only when the test steps the engine.
 */
#include <gtest/gtest.h>

#include "common/SingleEnemyData.h"
#include "heroes/PlayerLifeController.h"
#include "match_ui/UIDamagePanel.h"
#include "match_ui/UIPlayerDeadWarning.h"
#include "match_ui/UIRevivePanel.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

class MatchHudPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(MatchHudPiecesTest, TheReviveCountdownShowsMinutesAndSecondsAndNeverReopensAfterTheEnd) {
  engine::GameObject* root = engine::GameObject::Create("UIRevivePanel");
  engine::GameObject* content = engine::GameObject::Create("PanelContent", &root->GetTransform());
  auto* text = engine::GameObject::Create("Text", &content->GetTransform())->AddComponent<engine::Text>();
  auto* panel = root->AddComponent<UIRevivePanel>();
  panel->Wire(content, text);
  // Hidden first, so that the shown state below can come only from SetPanelActive. The panel
  // component sits on the root, which stays active.
  content->SetActive(false);
  panel->SetPanelActive(true, 15);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(text->GetText(), "00:15");
  panel->UpdateRemainignTimeText(1);
  EXPECT_EQ(text->GetText(), "00:01");
  panel->SetPanelActive(false, -1);
  EXPECT_EQ(text->GetText(), "00:01") << "-1 keeps the text";
  // The end of the game is a latch: the same call that opened the panel above has no effect after
  // it.
  panel->GameEnded();
  panel->SetPanelActive(true, 15);
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(MatchHudPiecesTest, AnUndodgedHitFlashesTheScreenAndAHitDuringTheFlashRestartsIt) {
  engine::GameObject* root = engine::GameObject::Create("UIDamagePanel");
  auto* image = engine::GameObject::Create("Image", &root->GetTransform())->AddComponent<engine::Image>();
  // The flash starts from this colour with alpha 0, and a restart goes back to it.
  image->SetColor({1, 0, 0, 0});
  root->AddComponent<UIDamagePanel>()->Wire(image);
  PlayerLifeController::OnOwnerHit.Raise(nullptr);
  engine::Engine::StepSeconds(0.16);
  EXPECT_NEAR(image->GetAlpha(), 1.0f, 0.05f);
  // Raised near the peak, where alpha is about 1. No frame is stepped before the next check, so
  // the jump back to 0 must happen inside the event.
  PlayerLifeController::OnOwnerHit.Raise(nullptr);
  EXPECT_FLOAT_EQ(image->GetAlpha(), 0.0f) << "restarted from the recorded colour";
  engine::Engine::StepSeconds(0.4);
  EXPECT_NEAR(image->GetAlpha(), 0.0f, 0.01f);
}

TEST_F(MatchHudPiecesTest, TheLocalHerosDeathShowsTheWarningWithTheEnemyForTwoSeconds) {
  engine::GameObject* root = engine::GameObject::Create("UIWarningPanel");
  auto* hub = root->AddComponent<UIWarningPanel>();
  engine::GameObject* deadObj = engine::GameObject::Create("PlayerDeadWarning", &root->GetTransform());
  auto* warning = deadObj->AddComponent<UIPlayerDeadWarning>();
  engine::GameObject* panel = engine::GameObject::Create("Panel", &deadObj->GetTransform());
  auto* name = engine::GameObject::Create("Name", &panel->GetTransform())->AddComponent<engine::Text>();
  auto* icon = engine::GameObject::Create("Icon", &panel->GetTransform())->AddComponent<engine::Image>();
  auto* enemy = engine::GameObject::Create("Enemy", &panel->GetTransform())->AddComponent<engine::Image>();
  warning->Wire(&panel->GetTransform(), name, icon, enemy);
  // Only the child panel is hidden; the object that carries the warning component stays active.
  panel->SetActive(false);
  hub->WireDeadWarning(warning);
  // The event passes the address of this local, which lives until the test ends and so outlasts
  // the stepped frames.
  SingleEnemyData killer;
  killer.EnemyImage = "enemy_herco";
  PlayerLifeController::OnLocalHeroDied.Raise(nullptr, &killer);
  EXPECT_TRUE(hub->isDeadPanelDisplayed);
  EXPECT_TRUE(warning->IsShown());
  engine::Engine::StepSeconds(1.0);
  EXPECT_EQ(enemy->GetSprite(), "enemy_herco");
  EXPECT_NEAR(panel->GetTransform().GetLocalScale().x, 1.0f, 0.01f);
  // 1.0 + 1.3 puts the clock at 2.3 s after the death, past the two seconds of the warning.
  engine::Engine::StepSeconds(1.3);
  EXPECT_FALSE(warning->IsShown());
}

}  // namespace
