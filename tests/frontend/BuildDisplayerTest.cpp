// The build label: the version and the asset's build number, the environment line in testing, and
// an asset that is missing or not of its form leaves the label as it was.
#include <gtest/gtest.h>

#include "frontend/BuildDisplayer.h"
#include "tests/support/TestNames.h"

namespace {

struct LabelCase {
  const char* Name;
  std::optional<std::string> Asset;
  bool Testing;
  std::optional<std::string> Label;  // none: the asset is refused
};

class BuildLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(BuildLabelTest, TheLabelNamesTheVersionBuildAndTestingEnvironment) {
  const LabelCase& c = GetParam();
  const auto number = BuildDisplayer::ReadBuildNumber(c.Asset);
  ASSERT_EQ(number.has_value(), c.Label.has_value());
  if (number) EXPECT_EQ(BuildDisplayer::Label("1.3.0", *number, c.Testing, "testing"), *c.Label);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, BuildLabelTest,
    ::testing::Values(LabelCase{"production", R"({"BuildNumber": "57"})", false, "Build: 1.3.0.57"},
                      LabelCase{"testing", R"({"BuildNumber": "57"})", true, "Build: 1.3.0.57\nEnv:testing"},
                      LabelCase{"default number", R"({})", false, "Build: 1.3.0.1"},
                      LabelCase{"missing asset", std::nullopt, false, std::nullopt},
                      LabelCase{"not json", "BuildNumber=57", false, std::nullopt},
                      LabelCase{"number not text", R"({"BuildNumber": 57})", false, std::nullopt}),
    testsupport::RowName());

}  // namespace
