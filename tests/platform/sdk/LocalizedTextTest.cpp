// The localised-text component: term and parameters into its text, following the current language.
#include "platform/sdk/LocalizedText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/sdk/Localisation.h"

namespace {

using sdk::Localisation;
using sdk::LocalizedText;

// Works on a content folder of its own with two small language files, and reads results from the
// engine text that shares an object with the component. Gromvar/WAVE is in the en file only, which
// gives the tests a term that goes missing on the switch to tr.
class LocalizedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Clear();
    _original = engine::Application::ContentPath();
    // The random number in the name keeps runs that happen at the same time from sharing a folder.
    // The old content path is saved above because SetContentPath replaces it and TearDown has to
    // put it back.
    _dir = std::filesystem::temp_directory_path() / ("i18n-text-" + std::to_string(std::random_device{}()));
    Write("en", R"({"Gromvar/VIC1":"Victory!","Gromvar/SPINS":"Next spin in {SPINTIME}","Gromvar/WAVE":"Wave {0}"})");
    Write("tr", R"({"Gromvar/VIC1":"Zafer!","Gromvar/SPINS":"Sonraki tur {SPINTIME}"})");
    engine::Application::SetContentPath(_dir);
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Application::SetContentPath(_original);
    // With an error code, remove_all reports a failed delete there instead of throwing out of the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  void Write(const std::string& language, const std::string& text) {
    std::filesystem::create_directories(_dir / "i18n");
    // The temporary stream closes at the end of this statement, so the file is complete when Write
    // returns.
    std::ofstream(_dir / "i18n" / (language + ".json")) << text;
  }
  // A text object with its localised-text component.
  std::pair<engine::Text*, LocalizedText*> Create(const std::string& shown = "placeholder") {
    auto* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    // The text already holds a string before the component joins it, so a test can tell a text the
    // component wrote from one it left alone.
    text->SetText(shown);
    return {text, go->AddComponent<LocalizedText>()};
  }
  std::filesystem::path _dir, _original;
};

TEST_F(LocalizedTextTest, ShowsTheTermAndFollowsTheLanguage) {
  auto [text, localized] = Create();
  // No language has been chosen yet, so the next check also fixes en as the language in force
  // after a reset.
  localized->SetTerm("Gromvar/VIC1");
  EXPECT_EQ(text->GetText(), "Victory!");
  ASSERT_TRUE(Localisation::SetCurrentLanguage("tr"));
  EXPECT_EQ(text->GetText(), "Zafer!");
  ASSERT_TRUE(Localisation::SetCurrentLanguage("en"));
  EXPECT_EQ(text->GetText(), "Victory!");
  // A refused language change leaves the text as it is.
  EXPECT_FALSE(Localisation::SetCurrentLanguage("xx"));
  EXPECT_EQ(text->GetText(), "Victory!");
}

TEST_F(LocalizedTextTest, ParametersFillTheTermAndOutliveATermChange) {
  auto [text, localized] = Create();
  localized->SetTerm("Gromvar/SPINS");
  EXPECT_EQ(text->GetText(), "Next spin in {SPINTIME}") << "an unset parameter stays visible";
  localized->SetParameter("SPINTIME", "2 h 5 m");
  EXPECT_EQ(text->GetText(), "Next spin in 2 h 5 m");
  localized->SetParameter("SPINTIME", "1 h 0 m");
  EXPECT_EQ(text->GetText(), "Next spin in 1 h 0 m");
  ASSERT_TRUE(Localisation::SetCurrentLanguage("tr"));
  EXPECT_EQ(text->GetText(), "Sonraki tur 1 h 0 m");
  ASSERT_TRUE(Localisation::SetCurrentLanguage("en"));
  // The term shown now has no {0}, so this value has no place yet. It is kept by name and fills
  // "Wave {0}" as soon as the next line sets that term.
  localized->SetParameter("0", "7");
  localized->SetTerm("Gromvar/WAVE");
  EXPECT_EQ(text->GetText(), "Wave 7");
  EXPECT_EQ(localized->GetParameter("SPINTIME"), "1 h 0 m");
  // Clearing redraws at once: the bare {0} is back without another SetTerm, and a name that is no
  // longer held reads as an empty string.
  localized->ClearParameters();
  EXPECT_EQ(text->GetText(), "Wave {0}");
  EXPECT_EQ(localized->GetParameter("0"), "");
}

TEST_F(LocalizedTextTest, TextsWithoutATermOrATermWithoutTextKeepOrShowTheirKey) {
  auto [untouched, idle] = Create("Typed by hand");
  ASSERT_TRUE(Localisation::SetCurrentLanguage("tr"));
  EXPECT_EQ(untouched->GetText(), "Typed by hand") << "no term: the text is not the component's";
  EXPECT_EQ(idle->GetTerm(), "");

  auto [text, localized] = Create();
  engine::LogCapture log;
  localized->SetTerm("Gromvar/WAVE");  // not in tr
  // The key itself is shown. The en text "Wave {0}" is not used as a fallback.
  EXPECT_EQ(text->GetText(), "Gromvar/WAVE");
  EXPECT_TRUE(log.Contains("Gromvar/WAVE is missing"));
}

TEST_F(LocalizedTextTest, AHiddenTextCatchesUpWhenShownAgain) {
  auto [text, localized] = Create();
  localized->SetTerm("Gromvar/VIC1");
  text->GetGameObject().SetActive(false);
  ASSERT_TRUE(Localisation::SetCurrentLanguage("tr"));
  EXPECT_EQ(text->GetText(), "Victory!") << "not redrawn while hidden";
  // Becoming active draws the term again in the current language, which makes up for the change
  // missed while hidden.
  text->GetGameObject().SetActive(true);
  EXPECT_EQ(text->GetText(), "Zafer!");
  // A term set while hidden is shown at once.
  text->GetGameObject().SetActive(false);
  localized->SetTerm("Gromvar/SPINS");
  EXPECT_EQ(text->GetText(), "Sonraki tur {SPINTIME}");
}

TEST_F(LocalizedTextTest, ObjectsWithoutTextOrDestroyedOnesAreSafe) {
  auto* bare = engine::GameObject::Create("NoText")->AddComponent<LocalizedText>();
  // Without a text the target is null, yet the term is kept, so a text that arrives later has
  // something to show.
  bare->SetTerm("Gromvar/VIC1");
  EXPECT_EQ(bare->GetTarget(), nullptr);
  EXPECT_EQ(bare->GetTerm(), "Gromvar/VIC1");
  // A text added later is drawn on the next change.
  auto* late = bare->GetGameObject().AddComponent<engine::Text>();
  ASSERT_TRUE(Localisation::SetCurrentLanguage("tr"));
  EXPECT_EQ(late->GetText(), "Zafer!");

  auto [text, localized] = Create();
  localized->SetTerm("Gromvar/VIC1");
  // Counted while both components are alive, so that destroying one of them must lower the number
  // by exactly one.
  const size_t listeners = Localisation::LanguageChanged.ListenerCount();
  engine::Destroy(&text->GetGameObject());
  // The frame after Destroy lets the removal finish before the listeners are counted again.
  engine::Engine::Step();
  EXPECT_EQ(Localisation::LanguageChanged.ListenerCount(), listeners - 1);
  EXPECT_TRUE(Localisation::SetCurrentLanguage("en"));
  EXPECT_EQ(late->GetText(), "Victory!");
}

}  // namespace
