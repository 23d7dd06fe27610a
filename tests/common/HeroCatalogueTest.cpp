// The catalogue's hero ids: read from a catalogue file's entries (unsorted, repeated, malformed
// entries), the authored catalogue's 21, and the fallback of a content folder without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/AppConstants.h"
#include "common/ContentFiles.h"
#include "common/HeroCatalogue.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guid.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TestNames.h"

namespace {

namespace fs = std::filesystem;

struct ReadCase {
  std::string Name;
  std::string Text;
  std::vector<int> Ids;
};

class HeroCatalogueRead : public ::testing::TestWithParam<ReadCase> {};

// Each row goes through a real file with a unique name, so test processes running side by side do
// not overwrite one another's input.
TEST_P(HeroCatalogueRead, TheIdsAreTheEntriesDecimalIdsAscendingAndOnce) {
  const fs::path file = fs::temp_directory_path() / ("heroes-" + engine::NewGuid() + ".json");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Read opens it.
  std::ofstream(file) << GetParam().Text;
  EXPECT_EQ(HeroCatalogue::Read(file), GetParam().Ids);
  fs::remove(file);
}

// An id counts only if it is a string holding a non-negative decimal number: "x", "-1", the bare
// number 5, an object without an id and a bare 7 are dropped, while "4" in the same list survives.
// A wrong list type, broken JSON or an empty file gives no ids and does not throw.
INSTANTIATE_TEST_SUITE_P(
    Table, HeroCatalogueRead,
    ::testing::Values(
        ReadCase{"InOrder",
                 R"({"CharacterDatas":[{"CharacterID":"0"},{"CharacterID":"1"},{"CharacterID":"2"}]})",
                 {0, 1, 2}},
        ReadCase{"UnsortedAndRepeated",
                 R"({"CharacterDatas":[{"CharacterID":"20"},{"CharacterID":"3"},{"CharacterID":"20"}]})",
                 {3, 20}},
        ReadCase{
            "BadEntriesLeftOut",
            R"({"CharacterDatas":[{"CharacterID":"x"},{"CharacterID":"-1"},{"CharacterID":5},{},7,{"CharacterID":"4"}]})",
            {4}},
        ReadCase{"NoList", R"({"CharacterDatas":{}})", {}}, ReadCase{"NotJson", "{", {}}, ReadCase{"Empty", "", {}}),
    testsupport::RowName());

TEST(HeroCatalogue, TheAuthoredCatalogueHoldsMoreHeroesThanTheOldBound) {
  engine::Application::SetContentPath(fs::path(GAME_SOURCE_DIR) / "content");
  const std::vector<int>& ids = HeroCatalogue::Ids();
  // Stops the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(ids.empty());
  EXPECT_GT(static_cast<int>(ids.size()), GromvarConstants::AppConstants::CharacterCount);
  EXPECT_TRUE(HeroCatalogue::Has(ids.back()));
  // The ids are ascending, so the last is the largest and the next number cannot be present.
  EXPECT_FALSE(HeroCatalogue::Has(ids.back() + 1));
  EXPECT_FALSE(HeroCatalogue::Has(-1));
}

TEST(HeroCatalogue, AContentFolderWithoutACatalogueFallsBackToTheFixedCountLogged) {
  const fs::path root = fs::temp_directory_path() / ("no-heroes-" + engine::NewGuid());
  fs::create_directories(root);
  const fs::path before = engine::Application::ContentPath();
  engine::Application::SetContentPath(root);
  engine::LogCapture log;
  // Takes a copy, because the content path is switched back before the checks run.
  const std::vector<int> ids = HeroCatalogue::Ids();
  // The path is global. Restoring it ahead of the assertions keeps a failed ASSERT from leaving
  // later tests with a deleted folder.
  engine::Application::SetContentPath(before);
  fs::remove_all(root);
  ASSERT_EQ(static_cast<int>(ids.size()), GromvarConstants::AppConstants::CharacterCount);
  EXPECT_EQ(ids.front(), 0);
  EXPECT_EQ(ids.back(), GromvarConstants::AppConstants::CharacterCount - 1);
  EXPECT_TRUE(log.Contains("holds no hero id"));
}

}  // namespace
