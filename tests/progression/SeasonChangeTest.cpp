// The season change against the records: a new season in force is taken once (its id saved and
// the service told); with no season in force, or one without a free track, nothing changes and
// nothing is called.
#include "progression/SeasonChange.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "records/PlayerProgressCloudSaveDataController.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/records/RecordsServerCallsSpy.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

struct ChangeCase {
  std::string Name;
  std::function<void(RemoteConfigDataManager&)> Calendar;  // what the remote configuration holds
  SeasonChange::Outcome Outcome;
  int SeasonAfter;  // the progress record's active season after the check (1 before it)
};

class SeasonChangeTest : public recordstest::RecordsFixture, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
  }
};

TEST_P(SeasonChangeTest, ANewSeasonIsTakenOnceAndNoSeasonChangesNothing) {
  const ChangeCase& c = GetParam();
  RemoteConfigDataManager& remote = *RemoteConfigDataManager::Instance();
  c.Calendar(remote);
  auto& progress = *Hub().PlayerProgressDataController;
  progress.SetPlayerProgressData(Enums::PlayerSavedDataType::ActiveSeasonID, 1);
  recordstest::RecordsServerCallsSpy spy;
  const SeasonChange::Result r = SeasonChange::Check();
  EXPECT_EQ(r.Kind, c.Outcome) << r.Why;
  EXPECT_EQ(r.OldSeason, 1);
  EXPECT_EQ(progress.GetPlayerProgressData(Enums::PlayerSavedDataType::ActiveSeasonID), c.SeasonAfter);
  const bool changed = c.Outcome == SeasonChange::Outcome::Changed;
  EXPECT_EQ(spy.NewSeasons,
            changed ? std::vector<std::string>{std::to_string(c.SeasonAfter)} : std::vector<std::string>{});
  // A second check at once changes nothing more.
  EXPECT_NE(SeasonChange::Check().Kind, SeasonChange::Outcome::Changed);
  EXPECT_EQ(spy.NewSeasons.size(), changed ? 1u : 0u);
}

// The fixture's clock stands on 2027-02-10: season 2 of the authored calendar is in force.
INSTANTIATE_TEST_SUITE_P(Table, SeasonChangeTest,
                         ::testing::Values(ChangeCase{"SeasonTwoInForce", [](RemoteConfigDataManager&) {},
                                                      SeasonChange::Outcome::Changed, 2},
                                           ChangeCase{
                                               "NoSeasonInForce",
                                               [](RemoteConfigDataManager& r) { r.SeasonDateData.SeasonDates.clear(); },
                                               SeasonChange::Outcome::NoSeason, 1},
                                           ChangeCase{"NoFreeTrack",
                                                      [](RemoteConfigDataManager& r) {
                                                        auto& paths = r.SeasonPassPathData.SeasonData;
                                                        std::erase_if(
                                                            paths, [](const RewardPath& p) { return p.SeasonId == 2; });
                                                      },
                                                      SeasonChange::Outcome::NoSeason, 1}),
                         testsupport::RowName());

}  // namespace
