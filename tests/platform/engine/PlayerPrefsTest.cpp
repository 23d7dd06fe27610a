/*
 * Checks that preferences keep their kind and value across closing, switching directories and
 * sudden process death. Values live in prefs.db under the application's data path, so the tests
 * point that path at different places and read the values back. The process test forks a child
 * that writes and dies, then reads its directory from the parent.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>

#include "EngineTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

using namespace engine;

namespace {

class PlayerPrefsTestF : public EngineTest {};

TEST_F(PlayerPrefsTestF, KindsDefaultsAndDeletes) {
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayer", 3), 3);
  // Asking with a default does not store the default.
  EXPECT_FALSE(PlayerPrefs::HasKey("SelectedPlayer"));
  PlayerPrefs::SetInt("SelectedPlayer", 7);
  PlayerPrefs::SetFloat("USDMultiply", 1.25f);
  PlayerPrefs::SetString("PlayerName", "Grom");
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayer"), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("USDMultiply"), 1.25f);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Grom");
  // A key read as another kind gives the default.
  EXPECT_EQ(PlayerPrefs::GetFloat("SelectedPlayer", -1), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("USDMultiply", "none"), "none");
  // A later Set of another kind replaces the value.
  PlayerPrefs::SetString("SelectedPlayer", "x");
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayer", -2), -2);
  PlayerPrefs::DeleteKey("PlayerName");
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerName"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("USDMultiply"));
}

TEST_F(PlayerPrefsTestF, ValuesSurviveReopenAndKeysAreData) {
  // Used as both key and value. It holds a quote and SQL text, so it comes back unchanged only if
  // it is never treated as part of a statement.
  const std::string evil = "x'); DROP TABLE prefs; --";
  PlayerPrefs::SetString(evil, evil);
  PlayerPrefs::SetFloat("Exact", 0.1f);
  PlayerPrefs::SetInt("Min", std::numeric_limits<int>::min());
  PlayerPrefs::Save();
  PlayerPrefs::Close();
  // Nothing reopens the store explicitly; reading after Close is enough to get the values back.
  EXPECT_EQ(PlayerPrefs::GetString(evil), evil);
  EXPECT_EQ(PlayerPrefs::GetFloat("Exact"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetInt("Min"), std::numeric_limits<int>::min());
  EXPECT_TRUE(std::filesystem::exists(_dataDir / "prefs.db"));
}

TEST_F(PlayerPrefsTestF, ChangingTheDataPathSwitchesFiles) {
  PlayerPrefs::SetInt("MainMenuCountOnSession", 4);
  auto other = _dataDir / "other";
  Application::SetDataPath(other);
  EXPECT_FALSE(PlayerPrefs::HasKey("MainMenuCountOnSession"));
  PlayerPrefs::SetInt("MainMenuCountOnSession", 9);
  // Going back and forth shows that each directory keeps its own value for the same key: 4 here, 9
  // in the other.
  Application::SetDataPath(_dataDir);
  EXPECT_EQ(PlayerPrefs::GetInt("MainMenuCountOnSession"), 4);
  Application::SetDataPath(other);
  EXPECT_EQ(PlayerPrefs::GetInt("MainMenuCountOnSession"), 9);
}

// The child writes and dies without any cleanup; the parent must read every value that was set.
TEST_F(PlayerPrefsTestF, AKilledProcessLosesNothingThatWasSet) {
  // The rows get harsher: saved and then exited, exited without saving, and killed without saving
  // by a signal that cannot be caught.
  struct Case {
    bool Save;
    int Signal;  // 0: _exit
  } cases[] = {{true, 0}, {false, 0}, {false, SIGKILL}};
  int n = 0;
  for (const auto& c : cases) {
    // A directory for each case, so values left by an earlier child cannot make a later case pass.
    auto dir = _dataDir / ("child" + std::to_string(n++));
    // Closed before the fork so that the child opens its own store instead of sharing one the
    // parent had open.
    PlayerPrefs::Close();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Application::SetDataPath(dir);
      PlayerPrefs::SetInt("TotalPlayedMatch", 12);
      PlayerPrefs::SetFloat("Volume", 0.75f);
      PlayerPrefs::SetString("GoogleId", "g-1");
      // Overwrites the 12 above, so the parent also proves that the last write survived, not just
      // the first.
      PlayerPrefs::SetInt("TotalPlayedMatch", 13);
      if (c.Save) PlayerPrefs::Save();
      if (c.Signal) raise(c.Signal);
      // Skips exit handlers and static destructors, which might otherwise write values out, and
      // keeps the child from running on into the parent's checks.
      _exit(0);
    }
    int status = 0;
    // The child must be gone before its directory is opened here.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    Application::SetDataPath(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayedMatch"), 13) << "save=" << c.Save << " signal=" << c.Signal;
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("GoogleId"), "g-1");
  }
}

TEST_F(PlayerPrefsTestF, AnUnwritableDirectoryKeepsValuesInMemory) {
  auto file = _dataDir / "not-a-dir";
  // A plain file where a directory is needed makes opening fail whatever the user's permissions.
  std::ofstream(file) << "x";
  Application::SetDataPath(file);
  LogCapture log;
  PlayerPrefs::SetInt("Key", 5);
  EXPECT_EQ(PlayerPrefs::GetInt("Key"), 5);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences: could not open"));
}

}  // namespace
