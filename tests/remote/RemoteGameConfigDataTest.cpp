/*
 * Checks which minimum transfer applies to a user and that micro-task prices are read by index
 * without leaving the list.
 */
#include <gtest/gtest.h>

#include "remote/RemoteGameConfigData.h"

namespace {

// The initial minimum needs the first argument true and the second false; the other three
// combinations give the normal one.
TEST(RemoteGameConfigDataTest, MinTransferForNewAndReturningUsers) {
  RemoteGameConfigData d;
  d.MinTransfer = 5;
  d.MinTransferInitial = 1;
  EXPECT_FLOAT_EQ(d.GetMinTransfer(true, false), 1);  // new, only failed transfers so far
  EXPECT_FLOAT_EQ(d.GetMinTransfer(true, true), 5);   // new, one completed transfer
  EXPECT_FLOAT_EQ(d.GetMinTransfer(false, false), 5);
  EXPECT_FLOAT_EQ(d.GetMinTransfer(false, true), 5);
}

TEST(RemoteGameConfigDataTest, MicroTaskPricesAreReadInsideTheList) {
  RemoteGameConfigData d;
  d.MicroTaskPrices = {0.05f, 0.1f};
  EXPECT_FLOAT_EQ(d.GetMicroTaskPrice(1), 0.1f);
  EXPECT_FLOAT_EQ(d.GetMicroTaskPrice(2), 0);
  EXPECT_FLOAT_EQ(d.GetMicroTaskPrice(-1), 0);
  EXPECT_TRUE(d.HasMicroTaskPrice(0));
  EXPECT_FALSE(d.HasMicroTaskPrice(4));
}

}  // namespace
