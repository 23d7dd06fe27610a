// The shared button: which presses reach the handlers and the click sound, what the success and fail
// effects leave behind, the haptics they play, the dimmed look and the panel routing by name.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/GromButton.h"
#include "frontend/HapticManager.h"
#include "frontend/MainMenuUIManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/sdk/Haptics.h"
#include "records/PlayerPrefsManager.h"
#include "sound/SoundManager.h"
#include "tests/support/TestNames.h"

namespace {

// Builds one button with a small tree of graphics around it, plus the sound manager and a counting
// handler, so each test can tell how far an effect reaches.
class GromButtonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    _dir = std::filesystem::temp_directory_path() / ("gromtest-" + engine::NewGuid());
    std::filesystem::create_directories(_dir);
    // The data path points to this test's own directory before any component is created, so
    // nothing they store lands in a shared place.
    engine::Application::SetDataPath(_dir);
    sdk::Haptics::Reset();
    // Haptics are recorded statically, so the record is cleared and playing is switched on for
    // each test.
    sdk::Haptics::SetHapticsActive(true);
    Sound = SoundManager::CreateDefault();
    engine::GameObject* object = engine::GameObject::Create("Button");
    Button = object->AddComponent<GromButton>();
    // Icon and Label are direct children of the button, Deep sits one level further down under
    // Icon, and Own is on the button's object itself. The dimming and blackout tests depend on
    // these three positions.
    engine::GameObject* icon = engine::GameObject::Create("Icon", &object->GetTransform());
    Icon = icon->AddComponent<engine::Image>();
    Label = engine::GameObject::Create("Label", &object->GetTransform())->AddComponent<engine::Text>();
    Deep = engine::GameObject::Create("Deep", &icon->GetTransform())->AddComponent<engine::Image>();
    Own = object->AddComponent<engine::Image>();
    Clicks = Button->OnClick.Subscribe([this] { ++Handled; });
    // One frame lets the new components start before a test presses anything.
    engine::Engine::Step();
  }
  void TearDown() override {
    // The subscription is released while the button it belongs to still exists, since the engine
    // reset clears the scene.
    Clicks.Reset();
    engine::Engine::Reset();
    sdk::Haptics::Reset();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }

  SoundManager* Sound = nullptr;
  GromButton* Button = nullptr;
  engine::Image* Icon = nullptr;
  engine::Text* Label = nullptr;
  engine::Image* Deep = nullptr;
  engine::Image* Own = nullptr;
  engine::Subscription Clicks;
  int Handled = 0;
  std::filesystem::path _dir;
};

// The sound and the handler have separate expectations because a busy button still clicks audibly
// while its handlers stay silent.
struct ClickCase {
  bool Active, Interactable;
  Enums::MainMenuSoundTypes Sound;
  bool SoundPlays, HandlerRuns;
};
std::string CaseName(const ClickCase& c) {
  return testsupport::JoinName(c.Active ? "active" : "disabled", c.Interactable ? "interactable" : "busy", c.Sound);
}

class GromButtonClickTest : public GromButtonFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(GromButtonClickTest, APressPlaysTheSoundAndReachesTheHandlersByTheButtonsState) {
  const ClickCase& c = GetParam();
  if (!c.Active) Button->ButtonDisable();
  Button->SetInteractable(c.Interactable);
  Button->ClickSound = c.Sound;
  // Only the change in the count matters, so sounds played earlier do not disturb the check.
  const int soundsBefore = Sound->PlayedSoundCount();
  Button->Click();
  EXPECT_EQ(Sound->PlayedSoundCount() > soundsBefore, c.SoundPlays);
  EXPECT_EQ(Handled, c.HandlerRuns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, GromButtonClickTest,
                         ::testing::Values(ClickCase{true, true, Enums::MainMenuSoundTypes::PlayButton, true, true},
                                           ClickCase{true, true, Enums::MainMenuSoundTypes::None, false, true},
                                           // During an effect the sound still plays, the handler does not.
                                           ClickCase{true, false, Enums::MainMenuSoundTypes::PlayButton, true, false},
                                           ClickCase{false, true, Enums::MainMenuSoundTypes::PlayButton, false, false}),
                         testsupport::RowName());

TEST_F(GromButtonFixture, TheBasicSuccessEffectKeepsTheButtonBusyForItsAnimationThenRestoresIt) {
  Button->SuccessEffectType = Enums::ButtonSuccessEffectType::Basic;
  Button->SuccessEffect();
  EXPECT_FALSE(Button->GetInteractable());
  // At 0.2 seconds the animation is still under way with the button visibly enlarged. At 0.2 +
  // 0.15 = 0.35 it is over, and both the scale and the interactable state are back.
  engine::Engine::StepSeconds(0.2);
  EXPECT_FALSE(Button->GetInteractable());
  EXPECT_GT(Button->GetTransform().GetLocalScale().x, 1.1f);
  engine::Engine::StepSeconds(0.15);
  EXPECT_TRUE(Button->GetInteractable());
  EXPECT_FLOAT_EQ(Button->GetTransform().GetLocalScale().x, 1.0f);
}

TEST_F(GromButtonFixture, TheBlackoutFailEffectDarkensEveryImageAndTheResetMakesThemWhiteAgain) {
  Button->FailEffectType = Enums::ButtonFailEffectType::Blackout;
  Button->FailedEffect();
  EXPECT_TRUE(Button->IsChangedColor());
  engine::Engine::StepSeconds(0.25);
  // Deep is a grandchild, so this shows that the blackout goes through the whole tree, unlike the
  // dimming of a non-interactable button, which stops at direct children.
  EXPECT_LT(Deep->GetColor().r, 0.6f);
  EXPECT_LT(Own->GetColor().a, 0.6f);
  // Brings the total to 0.55 seconds, by which time the effect has ended and reset itself. The
  // test makes no reset call.
  engine::Engine::StepSeconds(0.3);
  EXPECT_TRUE(Button->GetInteractable());
  EXPECT_FALSE(Button->IsChangedColor());
  for (engine::Image* image : {Icon, Deep, Own}) EXPECT_EQ(image->GetColor(), engine::Color::White());
}

TEST_F(GromButtonFixture, EffectsWithoutAnAnimationResetAtOnce) {
  Button->SuccessEffectType = Enums::ButtonSuccessEffectType::Punch;
  Button->SuccessEffect();
  // No step is taken before this check: without an animation to wait for, the button must be
  // usable again as soon as the call returns.
  EXPECT_TRUE(Button->GetInteractable());
  Button->FailEffectType = Enums::ButtonFailEffectType::Shake;
  Button->FailedEffect();
  EXPECT_TRUE(Button->GetInteractable());
}

struct HapticCase {
  Enums::ButtonHapticType Type;
  // Compared after a cast to sdk::HapticType, so the numbers follow that enum's values and not the
  // order of ButtonHapticType.
  int Played;  // the haptic kind played, -1 for none
};
std::string CaseName(const HapticCase& c) { return testsupport::JoinName(c.Type); }

class GromButtonHapticTest : public GromButtonFixture, public ::testing::WithParamInterface<HapticCase> {};

TEST_P(GromButtonHapticTest, EachButtonHapticPlaysItsKindUnlessHapticsAreOffInTheSettings) {
  const HapticCase& c = GetParam();
  Button->SuccessHapticType = c.Type;
  Button->SuccessEffect();
  if (c.Played < 0)
    EXPECT_TRUE(sdk::Haptics::Played().empty());
  else
    EXPECT_EQ(sdk::Haptics::Played(), (std::vector<sdk::HapticType>{static_cast<sdk::HapticType>(c.Played)}));
  // Clears what the first effect played, so the final check sees only the second one.
  sdk::Haptics::Reset();
  // The stored flag is inverted: true means that haptics are off.
  PlayerPrefsManager::SetIsHapticInActive(true);
  // Half a second lets the first effect's animation finish, so the second starts on a button that
  // is free again.
  engine::Engine::StepSeconds(0.5);
  Button->SuccessEffect();
  EXPECT_TRUE(sdk::Haptics::Played().empty());
  // The animation runs all the same.
  if (Button->SuccessEffectType == Enums::ButtonSuccessEffectType::Basic) EXPECT_FALSE(Button->GetInteractable());
}

// The rows cover the kinds 0 to 6 once each, plus None, which must leave the record empty.
INSTANTIATE_TEST_SUITE_P(Table, GromButtonHapticTest,
                         ::testing::Values(HapticCase{Enums::ButtonHapticType::None, -1},
                                           HapticCase{Enums::ButtonHapticType::Success, 1},
                                           HapticCase{Enums::ButtonHapticType::Selection, 0},
                                           HapticCase{Enums::ButtonHapticType::Warning, 2},
                                           HapticCase{Enums::ButtonHapticType::Failure, 3},
                                           HapticCase{Enums::ButtonHapticType::LightImpact, 4},
                                           HapticCase{Enums::ButtonHapticType::MediumImpact, 5},
                                           HapticCase{Enums::ButtonHapticType::HeavyImpact, 6}),
                         testsupport::RowName());

TEST_F(GromButtonFixture, AHapticValueOutsideTheSevenKindsPlaysNothing) {
  // The values sit just outside both ends of the range 0 to 6, so a check of only one bound would
  // let one of them through.
  HapticManager::PlaySuccessHaptic(static_cast<HapticTypes>(-1));
  HapticManager::PlaySuccessHaptic(static_cast<HapticTypes>(7));
  EXPECT_TRUE(sdk::Haptics::Played().empty());
}

TEST_F(GromButtonFixture, ANonInteractableButtonDimsItsDirectChildrenOnly) {
  Button->ButtonInteractable(false);
  EXPECT_FALSE(Button->GetInteractable());
  EXPECT_FLOAT_EQ(Icon->GetAlpha(), 0.65f);
  EXPECT_FLOAT_EQ(Label->GetAlpha(), 0.65f);
  // Deep keeps full alpha although its parent Icon is dimmed: alpha is set on each direct child
  // and not handed down. The button's own image is left alone too.
  EXPECT_FLOAT_EQ(Deep->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(Own->GetAlpha(), 1.0f);
  Button->ButtonInteractable(true);
  EXPECT_FLOAT_EQ(Icon->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(Label->GetAlpha(), 1.0f);
}

TEST_F(GromButtonFixture, ButtonActiveOnAHiddenButtonMakesItUsableAtOnceAndOnAShownOneAfterItsAnimation) {
  Button->ButtonDisable();
  Button->ButtonActive();
  // On a shown button the call only starts an animation, and the button stays inactive until that
  // ends, within 0.35 seconds.
  EXPECT_FALSE(Button->IsActive());
  engine::Engine::StepSeconds(0.35);
  EXPECT_TRUE(Button->IsActive());
  Button->ButtonDisable();
  // With the object hidden there is no animation to wait for, so the next call must activate the
  // button without a step.
  Button->GetGameObject().SetActive(false);
  Button->ButtonActive();
  EXPECT_TRUE(Button->IsActive());
}

TEST_F(GromButtonFixture, OpenPanelRoutesARegisteredNameAndIgnoresHomeAndUnknownNames) {
  auto* menu = engine::GameObject::Create("Menu")->AddComponent<MainMenuUIManager>();
  std::vector<std::string> opened;
  // Home is registered as well, so its absence from the result shows that the button refuses the
  // name, not that no panel was found.
  for (const char* name : {"Settings", "Home"})
    menu->RegisterPanel(name, [&opened, name, this](GromButton* by) {
      // The handler receives the button that asked for the panel.
      EXPECT_EQ(by, Button);
      opened.push_back(name);
    });
  Button->OpenPanel("Settings");
  Button->OpenPanel("Home");
  // Names match by exact case, so "settings" does not find "Settings". Like the unregistered
  // "Shop", it is passed over without effect.
  Button->OpenPanel("settings");
  Button->OpenPanel("Shop");
  EXPECT_EQ(opened, (std::vector<std::string>{"Settings"}));
}

}  // namespace
