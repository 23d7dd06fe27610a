// The rating dialog: only the fifth star sends the player to the store page, the rate button closes
// the dialog back to the settings either way, the current star again or a press while the stars
// animate does nothing, and a lower rating puts the stars above it out.
#include <gtest/gtest.h>

#include "frontend/ForceUpdateController.h"
#include "frontend/GromButton.h"
#include "frontend/RateUs.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/sdk/UrlOpener.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {

// The same constant is set as the store address and expected in the opener's list, so a pass shows
// that the dialog opened the configured page and not some other one.
constexpr const char* kStore = "https://store.example/app";

class RateUsTest : public testsupport::PanelTest {
 protected:
  // The base set-up runs first because the settings and objects below live in the engine it
  // prepares. Wire comes before the stepped frame, so the dialog's first frame already has its
  // parts. The opener is reset last, so its list starts empty for the test body.
  void SetUp() override {
    PanelTest::SetUp();
    engine::Settings::Set("app.store_url", kStore);
    ForceUpdateController::CreateDefault();
    RateUs::Parts parts;
    parts.Panel = engine::GameObject::Create("RateUsPanel");
    // Each star gets its lit image as a child object, which lets the dialog put a star out by
    // switching that image off while the button stays.
    for (size_t k = 0; k < parts.Stars.size(); ++k) {
      parts.Stars[k] = engine::GameObject::Create("Star", &parts.Panel->GetTransform())->AddComponent<GromButton>();
      parts.StarImages[k] =
          engine::GameObject::Create("Lit", &parts.Stars[k]->GetTransform())->AddComponent<engine::Image>();
    }
    parts.Rate = engine::GameObject::Create("Rate", &parts.Panel->GetTransform())->AddComponent<GromButton>();
    dialog = engine::GameObject::Create("RateUs")->AddComponent<RateUs>();
    dialog->Wire(parts);
    engine::Engine::StepFrames(1);
    sdk::UrlOpener::Reset();
  }
  void TearDown() override {
    engine::Settings::Clear();
    PanelTest::TearDown();
  }
  // Presses a star by its zero-based index, so Star(4) is the fifth, then runs one second of game
  // time. Without that wait the stars would still be animating and the next press would be
  // ignored. Tests that need the animation in progress call StarButtonClicked directly.
  void Star(int k) {
    dialog->StarButtonClicked(k);
    RunTo(engine::Time::GameTime() + 1);
  }
  RateUs* dialog = nullptr;
};

// One row: the zero-based star to press and whether the rate button should then open the store
// page.
struct RatingCase {
  const char* Name;
  int Star;
  bool StorePage;
};

class RatingTest : public RateUsTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingTest, OnlyTheFifthStarOpensTheStorePageAndRateAlwaysCloses) {
  dialog->Open(nullptr);
  ASSERT_TRUE(dialog->GetView().IsOpen);
  // The rate button stays hidden until a star has been chosen, so the player cannot send an empty
  // rating.
  EXPECT_FALSE(dialog->GetView().RateShown);
  Star(GetParam().Star);
  EXPECT_TRUE(dialog->GetView().RateShown);
  dialog->GetParts().Rate->Click();
  // Comparing the whole list also catches a page opened twice or a page opened for a low rating,
  // which must leave the list empty.
  EXPECT_EQ(sdk::UrlOpener::Opened(),
            GetParam().StorePage ? std::vector<std::string>{kStore} : std::vector<std::string>{});
  EXPECT_FALSE(dialog->GetView().IsOpen);
  RunTo(engine::Time::GameTime() + 1);
  // The view reports closed straight after the click, but the panel object is checked a second
  // later, once the closing has had time to finish.
  EXPECT_FALSE(dialog->GetParts().Panel->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Stars, RatingTest,
                         ::testing::Values(RatingCase{"One", 0, false}, RatingCase{"Three", 2, false},
                                           RatingCase{"Four", 3, false}, RatingCase{"Five", 4, true}),
                         testsupport::RowName());

// The menu holds no update panel (it lives in the first scene): the store page opens all the same.
TEST_F(RateUsTest, TheFifthStarOpensTheStorePageWithoutTheUpdatePanel) {
  ASSERT_NE(ForceUpdateController::Instance(), nullptr);
  engine::World::DestroyImmediate(&ForceUpdateController::Instance()->GetGameObject());
  engine::Engine::StepFrames(1);
  // Checks the premise of the test: with the controller still alive, the rest would prove nothing
  // about its absence.
  ASSERT_EQ(ForceUpdateController::Instance(), nullptr);
  dialog->Open(nullptr);
  Star(4);
  dialog->GetParts().Rate->Click();
  EXPECT_EQ(sdk::UrlOpener::Opened(), std::vector<std::string>{kStore});
}

TEST_F(RateUsTest, TheSameStarAgainOrAPressWhileTheStarsAnimateDoesNothing) {
  dialog->Open(nullptr);
  Star(2);
  // A copy of the whole view, so the comparison after the repeated press covers each field that
  // View's equality looks at, not just the stars.
  const RateUs::View rated = dialog->GetView();
  EXPECT_EQ(rated.Lit, (std::array<bool, 5>{true, true, true, false, false}));
  dialog->StarButtonClicked(2);
  EXPECT_EQ(dialog->GetView(), rated);
  // Called without the wait in Star, so the press on star 1 below lands while the animation is
  // still running.
  dialog->StarButtonClicked(4);
  EXPECT_TRUE(dialog->GetView().Animating);
  dialog->StarButtonClicked(1);  // while the five stars light up
  EXPECT_EQ(dialog->GetView().ActiveStar, 4);
  RunTo(engine::Time::GameTime() + 1);
  EXPECT_FALSE(dialog->GetView().Animating);
  // The dropped press is not kept for later either: had star 1 been applied after the animation,
  // only two stars would be lit here.
  EXPECT_EQ(dialog->GetView().Lit, (std::array<bool, 5>{true, true, true, true, true}));
}

// Star 3 lights indexes 0 to 3, then star 1 leaves 0 and 1 lit. Image 2 is the first one above the
// new rating, so its object is checked along with the view.
TEST_F(RateUsTest, ALowerRatingPutsTheStarsAboveItOut) {
  dialog->Open(nullptr);
  Star(3);
  Star(1);
  EXPECT_EQ(dialog->GetView().ActiveStar, 1);
  EXPECT_EQ(dialog->GetView().Lit, (std::array<bool, 5>{true, true, false, false, false}));
  EXPECT_FALSE(dialog->GetParts().StarImages[2]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(dialog->GetParts().StarImages[1]->GetGameObject().ActiveSelf());
}

}  // namespace
