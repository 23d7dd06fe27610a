// The settings panel's switches, frame rates and links, and the one support address it mails.
#include <gtest/gtest.h>

#include "frontend/GromButton.h"
#include "frontend/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/UrlOpener.h"
#include "records/PlayerPrefsManager.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {

class SettingsPanelTest : public testsupport::PanelTest {
 protected:
  // Builds a wired panel and steps one frame so that it has started before the test uses it. Each
  // test calls this itself, since the panel takes its switch positions from stored preferences.
  Settings* Build() {
    Settings::Parts parts;
    parts.Panel = engine::GameObject::Create("SettingsPanel");
    for (auto& b : parts.SwitchButtons) b = engine::GameObject::Create("Switch")->AddComponent<GromButton>();
    parts.Support = engine::GameObject::Create("Support")->AddComponent<GromButton>();
    parts.Home = engine::GameObject::Create("Home")->AddComponent<GromButton>();
    auto* panel = engine::GameObject::Create("Settings")->AddComponent<Settings>();
    panel->Wire(parts);
    engine::Engine::StepFrames(1);
    return panel;
  }
};

// Follows the rate through 60, 45, 30 and 60. The click that turns saving on gives 45, while
// UpdateSettings, which applies the stored choice as a starting panel does, gives 30 for the same
// choice. The second click returns to 60 from either saving rate.
TEST_F(SettingsPanelTest, BatterySavingGives45WhenSwitchedOnAnd30WhenThePanelStartsWithIt) {
  Settings* panel = Build();
  EXPECT_EQ(panel->GetView().FrameRate, 60);
  panel->GetParts().SwitchButtons[3]->Click();
  EXPECT_EQ(panel->GetView().FrameRate, 45);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 45);
  EXPECT_EQ(panel->GetView().Switches[3], 0);  // saving on: the switch on its "on" side
  panel->UpdateSettings();
  EXPECT_EQ(panel->GetView().FrameRate, 30);
  engine::Engine::StepSeconds(1);  // the switch's press effect is over
  panel->GetParts().SwitchButtons[3]->Click();
  EXPECT_EQ(panel->GetView().FrameRate, 60);
  EXPECT_EQ(panel->GetView().Switches[3], 1);
}

TEST_F(SettingsPanelTest, TheSoundSwitchesAreHeardAndStored) {
  Settings* panel = Build();
  std::vector<std::pair<Enums::SettingType, bool>> heard;
  // The flag carried by the event is true when the sound is switched off. The subscription is
  // declared after the vector it writes to, so it is destroyed before it.
  auto sub = Settings::OnSettingsChanged.Subscribe([&](Enums::SettingType t, bool off) { heard.emplace_back(t, off); });
  panel->GetParts().SwitchButtons[0]->Click();
  panel->GetParts().SwitchButtons[1]->Click();
  panel->GetParts().SwitchButtons[2]->Click();
  // Three clicks give two events: the third switch, haptics, is stored in the preferences without
  // raising this event.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::make_pair(Enums::SettingType::Music, true));
  EXPECT_EQ(heard[1], std::make_pair(Enums::SettingType::SFX, true));
  EXPECT_TRUE(PlayerPrefsManager::IsHapticInActive());
  // A 1 means off. The first three come from the clicks, and the fourth was 1 from the start
  // because battery saving was not on.
  EXPECT_EQ(panel->GetView().Switches, (std::array<int, 4>{1, 1, 1, 1}));
}

TEST_F(SettingsPanelTest, SupportMailsTheOneAddressAndHomeOutsideTheMenuLeavesTheMatchLater) {
  Settings* panel = Build();
  panel->Open(nullptr);
  // Reset after opening the panel, so the count below covers the support click alone.
  sdk::UrlOpener::Reset();
  panel->GetParts().Support->Click();
  ASSERT_EQ(sdk::UrlOpener::Opened().size(), 1u);
  EXPECT_EQ(sdk::UrlOpener::Opened().back(), "mailto:" + Settings::SupportAddress());
  panel->GetParts().Home->Click();
  // Not the main menu: home leaves the match 0.15 s later; the panel itself stays.
  EXPECT_TRUE(panel->GetView().IsOpen);
}

// One row: the address handed to the opener and whether it should be accepted.
struct MailCase {
  const char* Name;
  std::string Address;
  bool Opened;
};

class MailAddressTest : public ::testing::TestWithParam<MailCase> {};

// The return value and the opener's list must agree: a refused address gives false and leaves
// nothing in the list, an accepted one gives true and exactly one entry.
TEST_P(MailAddressTest, OnlyOnePlainAddressIsMailed) {
  sdk::UrlOpener::Reset();
  EXPECT_EQ(sdk::UrlOpener::OpenMail(GetParam().Address), GetParam().Opened);
  EXPECT_EQ(sdk::UrlOpener::Opened().size(), GetParam().Opened ? 1u : 0u);
}

// In a mailto link a question mark starts header fields, so the "header" row would add a copy
// recipient, and a comma separates recipients. Both are refused although they contain a valid
// address. The plus sign is an ordinary character in the local part and must pass.
INSTANTIATE_TEST_SUITE_P(
    Addresses, MailAddressTest,
    ::testing::Values(MailCase{"plain", "help@game.example", true}, MailCase{"plus", "a+b@game.example", true},
                      MailCase{"header", "help@game.example?cc=x@y.z", false},
                      MailCase{"two recipients", "a@x.y,b@x.y", false}, MailCase{"space", "a b@x.y", false},
                      MailCase{"no at", "help.game.example", false}, MailCase{"empty local", "@x.y", false}),
    testsupport::RowName());

}  // namespace
