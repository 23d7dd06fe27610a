// The lobby list: its rows in child order, each showing the placeholder until named.
#include "../match/MatchFixture.h"
#include "match_ui/UISessionPlayersPanel.h"

namespace matchtest {
namespace {

// The panel is created with four rows and given one engine step before they are read. Naming row 1
// must leave row 0 on the placeholder, which shows that rows do not share their text.
TEST_F(MatchFixture, LobbyRowsShowThePlaceholderUntilNamedAndThePanelShowsAsAWhole) {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  UISessionPlayersPanel* panel = UISessionPlayersPanel::Create(canvas->GetTransform(), 4);
  engine::Engine::Step();
  ASSERT_EQ(panel->PlayerInfos().size(), 4u);
  // The expected text is looked up by the key and also pinned to its wording, so a missing
  // translation cannot pass unnoticed.
  const std::string placeholder = TextLocalizationManager::Instance()->GetKeyTranslation("WAI1");
  EXPECT_EQ(placeholder, "Waiting for player...");
  for (const auto& row : panel->PlayerInfos()) EXPECT_EQ(row->PlayerNameText()->GetText(), placeholder);
  panel->PlayerInfos()[1]->SetPlayerName("Tester");
  EXPECT_EQ(panel->PlayerInfos()[1]->PlayerNameText()->GetText(), "Tester");
  EXPECT_EQ(panel->PlayerInfos()[0]->PlayerNameText()->GetText(), placeholder);
  panel->ChangePanelState(false);
  EXPECT_FALSE(panel->IsShown());
  panel->ChangePanelState(true);
  EXPECT_TRUE(panel->IsShown());
  // Forcing the start also takes the force button away.
  panel->Debug_ForceRaidStart();
  EXPECT_FALSE(panel->_forcePlayButton->ActiveSelf());
}

}  // namespace
}  // namespace matchtest
