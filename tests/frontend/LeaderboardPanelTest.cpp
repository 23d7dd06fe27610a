// The leaderboard panel: its rules (cash scores, band ranks, the first places' looks, the backend's
// hero id), and against the embedded service the own row under the local name, tab presses that
// are ignored, a failed page that adds nothing, and the shipped bands starting at the first place.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "frontend/GromButton.h"
#include "frontend/LeaderboardManager.h"
#include "frontend/ProcessingPanel.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"
#include "services/OrbelFabManager.h"
#include "tests/support/TestNames.h"

using namespace recordstest;

namespace {

struct ScoreCase {
  const char* Name;
  int MaxScore;
  bool CashTab;
  std::string Shown;
};

class LeaderboardScoreTest : public ::testing::TestWithParam<ScoreCase> {};

// Cash scores arrive in ten-thousandths of a dollar: 12345 reads "1.2345", and 30000 reads "3"
// with no trailing zeros. On the other tabs the number is shown as it is, up to the largest 32-bit
// int.
TEST_P(LeaderboardScoreTest, CashIsBackInDollarsOnTheCashTabOnly) {
  EXPECT_EQ(LeaderboardManager::ScoreText(GetParam().MaxScore, GetParam().CashTab), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, LeaderboardScoreTest,
                         ::testing::Values(ScoreCase{"CashTab", 12345, true, "1.2345"},
                                           ScoreCase{"OtherTab", 12345, false, "12345"},
                                           ScoreCase{"WholeDollars", 30000, true, "3"}, ScoreCase{"Zero", 0, true, "0"},
                                           ScoreCase{"Largest", 2147483647, false, "2147483647"}),
                         testsupport::RowName());

struct BandCase {
  const char* Name;
  int MinRank, MaxRank;
  std::string Shown;
};

class LeaderboardBandTest : public ::testing::TestWithParam<BandCase> {};

// Closed bands come with ranks from 0 and are shown from 1, so 1 to 2 reads "2 - 3", and a band of
// one place shows a single number. A MaxRank of -1 marks the open band, whose MinRank is printed
// as given: 10 becomes "10+".
TEST_P(LeaderboardBandTest, RanksCountFromOneAndAnOpenBandEndsInPlus) {
  EXPECT_EQ(LeaderboardManager::BandRankText(GetParam().MinRank, GetParam().MaxRank), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(Bands, LeaderboardBandTest,
                         ::testing::Values(BandCase{"Span", 1, 2, "2 - 3"}, BandCase{"OnePlace", 0, 0, "1"},
                                           BandCase{"OpenEnded", 10, -1, "10+"}),
                         testsupport::RowName());

// Places count from 0. The first three have a name colour and their own badge, later ones get
// badge -1 and an empty colour, meaning no change. Being the own row wins over the place: second
// place then has badge 3 instead of 1.
TEST(LeaderboardRules, TheFirstThreePlacesHaveTheirLooksAndTheOwnRowBadgeThree) {
  EXPECT_EQ(LeaderboardManager::StyleOf(0, false).NameColor, "#7A2500");
  EXPECT_EQ(LeaderboardManager::StyleOf(1, false).NameColor, "#4D3B66");
  EXPECT_EQ(LeaderboardManager::StyleOf(2, false).NameColor, "#5E0000");
  EXPECT_EQ(LeaderboardManager::StyleOf(2, false).Badge, 2);
  EXPECT_EQ(LeaderboardManager::StyleOf(3, false).Badge, -1);
  EXPECT_EQ(LeaderboardManager::StyleOf(3, false).NameColor, "");
  EXPECT_EQ(LeaderboardManager::StyleOf(1, true).Badge, 3);
  EXPECT_EQ(LeaderboardManager::StyleOf(1, true).NameColor, "");  // no colour change for the own row
}

// The whole text has to be a number from 0 up: "7" gives 8, while "7a", "-1" and an empty id give
// nothing. The largest int is refused too, since adding one would overflow it.
TEST(LeaderboardRules, TheBackendHeroIdIsTheCatalogueIdPlusOne) {
  EXPECT_EQ(LeaderboardManager::BackendHeroId("0"), 1);
  EXPECT_EQ(LeaderboardManager::BackendHeroId("7"), 8);
  EXPECT_EQ(LeaderboardManager::BackendHeroId(""), std::nullopt);
  EXPECT_EQ(LeaderboardManager::BackendHeroId("7a"), std::nullopt);
  EXPECT_EQ(LeaderboardManager::BackendHeroId("-1"), std::nullopt);
  EXPECT_EQ(LeaderboardManager::BackendHeroId("2147483647"), std::nullopt);
  // Control bytes are dropped one by one. The printable "[31m" that followed the escape byte stays
  // in the name.
  EXPECT_EQ(LeaderboardManager::PlainName("A\x01\x1b[31mB\x7f"), "A[31mB");
}

// Builds a backend row. The id goes both on the row and on its user, the display name only on the
// user.
OrbelFab::LeaderboardResponseRow Row(const std::string& id, const std::string& name, int score) {
  OrbelFab::LeaderboardResponseRow row;
  row.QXId = id;
  row.MaxScore = score;
  row.UserResponse.QXId = id;
  row.UserResponse.DisplayName = name;
  return row;
}

std::shared_ptr<OrbelFab::GetLeaderboardResponse> Page(std::vector<OrbelFab::LeaderboardResponseRow> rows) {
  auto page = std::make_shared<OrbelFab::GetLeaderboardResponse>();
  page->Data = std::move(rows);
  page->HasData = true;
  return page;
}

// The panel with its records, a local player and a backend whose answers are filled in by hand.
// The panel is created last, when everything it reads is in place.
class LeaderboardPanelTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    auto* catalogue = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    ASSERT_TRUE(ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath()).empty());
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    Hub().PlayerBasicDataController->SetPlayerBasicData("Local Me");
    // The same id as the second backend row, whose name differs from the local one, so a test can
    // tell which of the two names is shown.
    PlayerPrefsManager::SetPlayerOrbelFabID("me-1");
    backend = engine::GameObject::Create("OrbelFabManager")->AddComponent<OrbelFabManager>();
    backend->AllTimeResponse = Page({Row("a", "First", 900), Row("me-1", "Backend Name", 800), Row("c", "Third", 7)});
    // Both boards share one page object, so changing one answer changes the other.
    backend->SeasonResponse = backend->AllTimeResponse;
    // A single row, so that a switch to the cash tab shows in the row count as well as in the
    // score.
    backend->CashResponse = Page({Row("a", "Rich", 12345)});
    ProcessingPanel::CreateDefault();
    LeaderboardManager::Parts parts;
    parts.Panel = engine::GameObject::Create("LeaderboardPanel");
    // Taken by reference, so that each new button lands in its slot of Tabs.
    for (auto& tab : parts.Tabs)
      tab = engine::GameObject::Create("Tab", &parts.Panel->GetTransform())->AddComponent<GromButton>();
    parts.ChangeButton = engine::GameObject::Create("Change", &parts.Panel->GetTransform())->AddComponent<GromButton>();
    parts.BackButton = engine::GameObject::Create("Back", &parts.Panel->GetTransform())->AddComponent<GromButton>();
    panel = engine::GameObject::Create("Leaderboard")->AddComponent<LeaderboardManager>();
    panel->Wire(parts);
    engine::Engine::StepFrames(2);
  }
  // The selected tab's press is taken again once its scale is over.
  void Settle() {
    ASSERT_TRUE(PumpUntil([this] { return panel->GetView().CanPress; }));
  }
  LeaderboardManager* panel = nullptr;
  OrbelFabManager* backend = nullptr;
};

TEST_F(LeaderboardPanelTest, TheFirstOpeningShowsTheAllTimeBoardWithTheOwnRowUnderTheLocalName) {
  panel->Open(nullptr);
  const LeaderboardManager::View& v = panel->GetView();
  EXPECT_EQ(v.ActiveTab, LeaderboardManager::AllTimeTab);
  EXPECT_EQ(v.ChangeButtonText, "Heroes");
  ASSERT_EQ(v.Rows.size(), 3u);
  EXPECT_EQ(v.Rows[0], (LeaderboardManager::RowView{"Row/0", "First", "1", "900", false, 0, "#7A2500"}));
  // The own row is found by its id. Rank and score still come from the page, but the name is the
  // local one, and second place's colour and badge give way to the own row's.
  EXPECT_EQ(v.Rows[1], (LeaderboardManager::RowView{"Row/1", "Local Me", "2", "800", true, 3, ""}));
  EXPECT_EQ(v.Rows[2].Rank, "3");
  Settle();
  panel->GetParts().Tabs[LeaderboardManager::CashTab]->Click();
  // The cash page replaces the three rows of the all-time board instead of joining them.
  ASSERT_EQ(panel->GetView().Rows.size(), 1u);
  EXPECT_EQ(panel->GetView().Rows[0].Score, "1.2345");
  EXPECT_FALSE(panel->GetView().ChangeButtonShown);
}

TEST_F(LeaderboardPanelTest, TheCurrentTabAndAPressWhileOneIsPendingAreIgnored) {
  panel->Open(nullptr);
  Settle();
  // A copy, because the view changes in place and a reference would compare equal to itself.
  const LeaderboardManager::View before = panel->GetView();
  panel->SelectedLeaderboard(LeaderboardManager::AllTimeTab);
  EXPECT_EQ(panel->GetView(), before);
  panel->SelectedLeaderboard(LeaderboardManager::SeasonTab);
  // No time is pumped after the press, so it is still pending when the cash tab is tried.
  EXPECT_FALSE(panel->GetView().CanPress);
  panel->SelectedLeaderboard(LeaderboardManager::CashTab);  // the season tab's press still waits
  EXPECT_EQ(panel->GetView().ActiveTab, LeaderboardManager::SeasonTab);
  EXPECT_EQ(panel->GetView().ChangeButtonText, "Seasonal Reward");
  Settle();
  // Reopening with the all-time board current leaves the list as it is.
  panel->SelectedLeaderboard(LeaderboardManager::AllTimeTab);
  Settle();
  panel->Close();
  const auto rows = panel->GetView().Rows;
  panel->Open(nullptr);
  EXPECT_EQ(panel->GetView().Rows, rows);
}

TEST_F(LeaderboardPanelTest, AHeroBoardThatFailsAddsNothingAndLetsThePanelBePressedAgain) {
  panel->Open(nullptr);
  Settle();
  ASSERT_FALSE(panel->GetView().Heroes.empty());
  for (const auto& hero : panel->GetView().Heroes) EXPECT_FALSE(hero.HeroID.empty());
  // From the all-time board the change button leads to the hero list, which brings the back button
  // with it.
  panel->GetParts().ChangeButton->Click();
  EXPECT_EQ(panel->GetView().ShownPanel, LeaderboardManager::HeroesPanel);
  EXPECT_TRUE(panel->GetView().BackButtonShown);
  // No backend URL here: the fetch fails as it is made, and its empty answer closes the overlay.
  panel->HeroButton(0)->Click();
  EXPECT_TRUE(panel->GetView().CanPress);
  // The earlier board's rows are gone although no page came, so the list never shows them under
  // the chosen hero.
  EXPECT_TRUE(panel->GetView().Rows.empty());
  EXPECT_EQ(panel->GetView().ShownPanel, LeaderboardManager::ListPanel);
  EXPECT_TRUE(panel->GetView().SelectedHeroShown);
  EXPECT_FALSE(panel->GetView().ChangeButtonIconShown);
  EXPECT_FALSE(ProcessingPanel::Instance()->IsShown());
  // The overlay is closed already, but its text remains and shows that it was opened for this
  // fetch.
  EXPECT_EQ(ProcessingPanel::Instance()->InfoText()->GetText(), "Fetch Hero Leaderboard");
  // A page that arrives is appended to what the list holds.
  panel->InitializeLeaderboards(backend->CashResponse.get());
  panel->InitializeLeaderboards(backend->CashResponse.get());
  EXPECT_EQ(panel->GetView().Rows.size(), 2u);
  // The object name goes on from the rows already in the list, while the rank starts again with
  // each page: the second page's first row is "Row/1" with rank "1".
  EXPECT_EQ(panel->GetView().Rows[1].ObjectName, "Row/1");
  EXPECT_EQ(panel->GetView().Rows[1].Rank, "1");
}

TEST_F(LeaderboardPanelTest, TheShippedBandsStartAtTheFirstPlace) {
  const auto& bands = panel->GetView().Bands;
  ASSERT_FALSE(bands.empty());
  EXPECT_EQ(bands.front().Rank.substr(0, 1), "1");
  EXPECT_EQ(bands.front().Badge, 0);
  // Band badges run 0, 1, 2 and then stay at 3: with five bands the last has 3, with two it has 1.
  EXPECT_EQ(bands.back().Badge, bands.size() > 3 ? 3 : static_cast<int>(bands.size()) - 1);
  for (const auto& band : bands) EXPECT_FALSE(band.Value.empty());
}

}  // namespace
