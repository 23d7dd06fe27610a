/*
 * Opens the wait panel inside the match fixture and checks what it shows and when it lets a match
 * start. The two tables set the player's finished matches and the mode first and open the panel
 * afterwards, then read its counter, icons or cancel button. The single tests feed it participant
 * counts, open and close it twice, and cancel a filled wait. Panel and app are shared instances,
 * so the order of opening, closing and mode changes matters within a test.
 */
#include "../match/MatchFixture.h"
#include "services/RemoteConfigDataManager.h"

namespace matchtest {
namespace {

struct RequiredCase {
  Enums::GameMode Previous;  // the mode of the opening before
  Enums::GameMode Mode;
  int Finished;
  const char* Counter;
  int Icons;
};

// The row has no Name field, so its label is put together from the values that tell it apart.
std::string CaseName(const RequiredCase& c) {
  return testsupport::JoinName(c.Mode, "after", c.Previous, c.Finished, "finished");
}

class RequiredCountTest : public MatchFixture, public ::testing::WithParamInterface<RequiredCase> {};

// The panel is opened and closed in another mode first, so a count left over from that opening
// would show up as the wrong number of participants.
TEST_P(RequiredCountTest, ThePanelShowsTheParticipantsTheMatchNeeds) {
  const RequiredCase& c = GetParam();
  SetPlayer(true, c.Finished, c.Finished);
  JoinSessionPanel* panel = JoinSessionPanel::Instance();
  App()->SetCurrentGameMode(c.Previous);
  panel->EnablePanel();
  panel->DisablePanel();
  App()->SetCurrentGameMode(c.Mode);
  panel->EnablePanel();
  EXPECT_EQ(panel->InfoText()->GetText(), c.Counter);
  EXPECT_EQ(panel->ShownIconCount(), c.Icons);
}

// Hunt needs 2 participants for a player with no finished match and 4 after the first one. The
// previous mode is chosen to differ from the tested one in each row.
INSTANTIATE_TEST_SUITE_P(
    Table, RequiredCountTest,
    ::testing::Values(RequiredCase{Enums::GameMode::Coop, Enums::GameMode::Hunt, 0, "0/2", 2},
                      RequiredCase{Enums::GameMode::Coop, Enums::GameMode::Hunt, 1, "0/4", 4},
                      RequiredCase{Enums::GameMode::Hunt, Enums::GameMode::HardcoreHunt, 3, "0/4", 4},
                      RequiredCase{Enums::GameMode::Hunt, Enums::GameMode::Coop, 3, "0/2", 2},
                      RequiredCase{Enums::GameMode::Coop, Enums::GameMode::SurvivorIO, 3, "0/2", 2},
                      RequiredCase{Enums::GameMode::Hunt, Enums::GameMode::BounterHunter, 3, "0/4", 4}),
    testsupport::RowName());

struct CancelCase {
  int DisableCancelTillLevel;
  int Finished;
  bool Shown;
};

std::string CaseName(const CancelCase& c) {
  return testsupport::JoinName("from", c.DisableCancelTillLevel, c.Finished, "finished");
}

class CancelButtonTest : public MatchFixture, public ::testing::WithParamInterface<CancelCase> {};

// The button appears once the finished matches reach the remote value: with 3 it is hidden at 2
// and shown at 3, and with 0 it shows from the first match.
TEST_P(CancelButtonTest, TheCancelButtonShowsFromTheRemoteMatchCountOn) {
  const CancelCase& c = GetParam();
  SetPlayer(true, c.Finished, c.Finished);
  // Set before the panel opens, so that the opening works with this value.
  RemoteConfigDataManager::Instance()->GameConfigData.DisableCancelTillLevel = c.DisableCancelTillLevel;
  App()->SetCurrentGameMode(Enums::GameMode::Hunt);
  JoinSessionPanel::Instance()->EnablePanel();
  EXPECT_EQ(JoinSessionPanel::Instance()->IsCancelButtonShown(), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(Table, CancelButtonTest,
                         ::testing::Values(CancelCase{3, 0, false}, CancelCase{3, 2, false}, CancelCase{3, 3, true},
                                           CancelCase{3, 7, true}, CancelCase{0, 0, true}),
                         testsupport::RowName());

TEST_F(MatchFixture, ParticipantsFillTheirIconsAndTheCounterOnceEach) {
  SetPlayer(true, 4, 4);
  App()->SetCurrentGameMode(Enums::GameMode::Hunt);
  JoinSessionPanel* panel = JoinSessionPanel::Instance();
  panel->EnablePanel();
  panel->UpdateInfo(3);
  RunFor(0.3);
  EXPECT_EQ(panel->InfoText()->GetText(), "3/4");
  EXPECT_EQ(panel->PlayerCount(), 3);
  // UpdateInfo takes the total present, not newcomers: a repeated 3 leaves "3/4" as it was.
  panel->UpdateInfo(3);
  RunFor(0.3);
  EXPECT_EQ(panel->InfoText()->GetText(), "3/4");
}

TEST_F(MatchFixture, ASecondOpeningChangesNothingAndClosingAClosedPanelRaisesNothing) {
  SetPlayer(true, 4, 4);
  App()->SetCurrentGameMode(Enums::GameMode::Hunt);
  JoinSessionPanel* panel = JoinSessionPanel::Instance();
  panel->EnablePanel();
  panel->UpdateInfo(2);
  RunFor(0.3);
  panel->EnablePanel();
  EXPECT_EQ(panel->PlayerCount(), 2) << "a second opening while open is ignored";
  panel->DisablePanel();
  panel->DisablePanel();
  EXPECT_EQ(CountEvents("WaitPanelClosed"), 1);
}

TEST_F(MatchFixture, CancellingWithinTheTwoSecondsKeepsTheMatchFromStarting) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Heroes().size() == 4; }, 5));
  // Four heroes fill the wait. One second on, the cancel falls inside the two seconds before the
  // start.
  RunFor(1);
  JoinSessionPanel::Instance()->CancelButtonPressed();
  EXPECT_TRUE(App()->IsCanceled);
  // Together with the second already spent this runs well past the two, so a start still pending
  // would have happened by now.
  RunFor(3);
  EXPECT_FALSE(Started());
  EXPECT_EQ(App()->NetworkRunner(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name, "MainMenu");
}

// The cancelled wait's pending start belongs to that wait: reopened at once for the next match, the
// panel starts it two seconds after its own opening, never earlier.
TEST_F(MatchFixture, AStartPendingFromACancelledWaitDoesNotStartTheNextMatch) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Heroes().size() == 4; }, 5));
  RunFor(0.5);
  JoinSessionPanel::Instance()->CancelButtonPressed();
  // The first match's runner has to be gone before the next match is asked for.
  ASSERT_TRUE(RunUntil([&] { return App()->NetworkRunner() == nullptr; }, 3));
  if (JoinSessionPanel::Instance()->IsPanelActive()) JoinSessionPanel::Instance()->DisablePanel();
  const double reopened = engine::Time::GameTime();
  double startedAt = -1;
  engine::Subscription s = GameManager::OnMatchStarting.Subscribe([&] {
    // Only the first start is kept, so a later one can't hide an early one.
    if (startedAt < 0) startedAt = engine::Time::GameTime();
  });
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return startedAt >= 0; }, 10));
  // With the first wait filled at 0 s, its start would be due at 2 s. Cancelled at 0.5 s and
  // reopened at, say, 0.6 s, that old start would come 1.4 s after the reopening and fail here.
  EXPECT_GE(startedAt - reopened, 2.0) << "started by the cancelled wait's pending start";
}

}  // namespace
}  // namespace matchtest
