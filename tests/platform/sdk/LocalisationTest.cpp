/*
 * Checks term lookup, language switching and parameter filling against small JSON files written to
 * a temporary folder. SetUp writes the files, then points the content path at them; TearDown puts
 * the path back before it deletes the folder. The last test returns to the original content and
 * checks real terms there.
 */
#include "platform/sdk/Localisation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

using sdk::Localisation;

class LocalisationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Clear();
    _original = engine::Application::ContentPath();
    // The random number keeps test processes running at the same time out of each other's folder.
    _dir = std::filesystem::temp_directory_path() / ("i18n-" + std::to_string(std::random_device{}()));
    Write("en", R"({"Gromvar/HELLO":"Hello","Gromvar/SCORE":"{0} of {1}","Gromvar/WAIT":"Back in {TIME}, {NAME}!"})");
    Write("tr", R"({"Gromvar/HELLO":"Merhaba","Gromvar/NUMBER":7})");
    // Broken on purpose, for the test of a language that can't be read.
    Write("de", "{not json");
    engine::Application::SetContentPath(_dir);
  }
  void TearDown() override {
    engine::Application::SetContentPath(_original);
    engine::Engine::Reset();
    // With an error code, a failed removal doesn't throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  // The folder is created first because an output stream doesn't create one. The stream is a
  // temporary, so the file is flushed and closed when the statement ends.
  void Write(const std::string& language, const std::string& text) {
    std::filesystem::create_directories(_dir / "i18n");
    std::ofstream(_dir / "i18n" / (language + ".json")) << text;
  }
  std::filesystem::path _dir, _original;
};

TEST_F(LocalisationTest, TermsOfTheCurrentLanguage) {
  EXPECT_EQ(Localisation::CurrentLanguage(), "en");
  EXPECT_EQ(Localisation::Translate("Gromvar/HELLO"), "Hello");
  int changes = 0;
  auto sub = Localisation::LanguageChanged.Subscribe([&] { ++changes; });
  ASSERT_TRUE(Localisation::SetCurrentLanguage("tr"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Localisation::Translate("Gromvar/HELLO"), "Merhaba");
  // The list is sorted and includes "de", although that file can't be parsed: being listed doesn't
  // mean a language can be loaded.
  EXPECT_EQ(Localisation::EnabledLanguages(), (std::vector<std::string>{"de", "en", "tr"}));
}

TEST_F(LocalisationTest, MissingTermIsLoggedOnceAndShowsItsKey) {
  engine::LogCapture log;
  EXPECT_EQ(Localisation::Translate("Gromvar/NOPE"), "Gromvar/NOPE");
  EXPECT_EQ(Localisation::Translate("Gromvar/NOPE"), "Gromvar/NOPE");
  EXPECT_EQ(log.Count("Gromvar/NOPE is missing"), 1);
  EXPECT_FALSE(Localisation::HasTerm("Gromvar/NOPE"));
}

TEST_F(LocalisationTest, Parameters) {
  EXPECT_EQ(Localisation::Translate("Gromvar/SCORE", std::vector<std::string>{"3", "10"}), "3 of 10");
  // The first parameter is itself the text "{1}". It must come out unchanged and not be filled
  // with "x".
  EXPECT_EQ(Localisation::Translate("Gromvar/SCORE", std::vector<std::string>{"{1}", "x"}), "{1} of x")
      << "no second pass over parameters";
  EXPECT_EQ(Localisation::Translate("Gromvar/SCORE", {"3"}), "3 of {1}") << "a missing parameter stays visible";
  EXPECT_EQ(Localisation::TranslateNamed("Gromvar/WAIT", {{"TIME", "2 h"}, {"NAME", "Ann"}}), "Back in 2 h, Ann!");
}

TEST_F(LocalisationTest, UnreadableLanguagesAreRefusedAndTheCurrentOneKept) {
  engine::LogCapture log;
  EXPECT_FALSE(Localisation::SetCurrentLanguage("de"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "de.json is not a JSON object"));
  EXPECT_FALSE(Localisation::SetCurrentLanguage("xx"));
  EXPECT_FALSE(Localisation::SetCurrentLanguage("../../etc/passwd"));
  EXPECT_EQ(Localisation::CurrentLanguage(), "en");
  // A valid switch still works after the refusals, and it loads the file that holds a number as a
  // term.
  ASSERT_TRUE(Localisation::SetCurrentLanguage("tr"));
  EXPECT_FALSE(Localisation::HasTerm("Gromvar/NUMBER")) << "a term that is not a text is skipped";
}

TEST_F(LocalisationTest, ContentEnglishHoldsTheProcessingText) {
  engine::Application::SetContentPath(_original);
  // Reset comes after the path change, so the terms below are looked up in the original content
  // and not in the temporary files.
  Localisation::Reset();
  EXPECT_TRUE(Localisation::HasTerm("Gromvar/PRC1"));
  EXPECT_EQ(Localisation::TranslateNamed("Gromvar/TIME_GAIN_BATTLE_TOKEN", {{"TIME", "5 m"}}),
            "+1 battle token in 5 m");
}

}  // namespace
