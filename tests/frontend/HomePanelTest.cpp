// The home page's piggy bar and badge: a bank of size 0 (or less) reads full, never NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/HomePanelController.h"
#include "tests/support/TestNames.h"

namespace {

struct PiggyCase {
  const char* Name;
  float Saving;
  float Size;
  float Width;  // of a bar 200 wide
  bool Full;
};

class PiggyBarTest : public ::testing::TestWithParam<PiggyCase> {};

// The width is the savings' share of the bar, held between 0 and 200: 4 of 10 gives 80, 15 of 10
// stops at 200 and -3 gives 0.
TEST_P(PiggyBarTest, TheBarIsTheSavingsShareAndAnEmptyBankReadsFull) {
  const PiggyCase& c = GetParam();
  const float width = HomePanelController::BankLimitWidth(c.Saving, c.Size, 200);
  EXPECT_FALSE(std::isnan(width));
  EXPECT_FLOAT_EQ(width, c.Width);
  EXPECT_EQ(HomePanelController::IsBankFull(c.Saving, c.Size), c.Full);
}

// A size of 0 or less reads full whatever the saving, while a NaN saving with a real size reads as
// an empty bar that is not full.
INSTANTIATE_TEST_SUITE_P(
    Banks, PiggyBarTest,
    ::testing::Values(PiggyCase{"empty of size 0", 0, 0, 200, true}, PiggyCase{"negative size", 1, -5, 200, true},
                      PiggyCase{"full", 10, 10, 200, true}, PiggyCase{"forty percent", 4, 10, 80, false},
                      PiggyCase{"over full", 15, 10, 200, true}, PiggyCase{"negative saving", -3, 10, 0, false},
                      PiggyCase{"unreadable saving", std::numeric_limits<float>::quiet_NaN(), 10, 0, false}),
    testsupport::RowName());

}  // namespace
