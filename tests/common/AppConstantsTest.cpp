/*
 * Checks that the backend credentials and identifiers are read from engine::Settings at the time
 * an accessor is called, so a value stored after an earlier empty read is returned. Settings are
 * shared by the whole program, so the fixture clears them before and after the test.
 */
#include <gtest/gtest.h>

#include "common/AppConstants.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

using GromvarConstants::AppConstants;

class AppConstantsSettings : public ::testing::Test {
 protected:
  void SetUp() override { engine::Settings::Clear(); }
  void TearDown() override { engine::Settings::Clear(); }
};

TEST_F(AppConstantsSettings, DeploymentValuesComeFromSettings) {
  EXPECT_EQ(AppConstants::GROMVAR_Password(), "");  // nothing built into the program
  EXPECT_EQ(AppConstants::GROMVAR_Secret(), "");
  engine::LogCapture log;
  engine::Settings::Set(AppConstants::BackendPasswordKey, "s3cr3t-pass");
  engine::Settings::Set(AppConstants::BackendSecretKey, "client-secret");
  engine::Settings::Set(AppConstants::BackendUserNameKey, "service");
  engine::Settings::Set(AppConstants::BackendClientIdKey, "client-id");
  engine::Settings::Set(AppConstants::CloudProjectIdKey, "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(AppConstants::GROMVAR_Password(), "s3cr3t-pass");
  EXPECT_EQ(AppConstants::GROMVAR_Secret(), "client-secret");
  EXPECT_EQ(AppConstants::GROMVAR_UName(), "service");
  EXPECT_EQ(AppConstants::GROMVAR_ClientID(), "client-id");
  EXPECT_EQ(AppConstants::CLOUD_ProjectID(), "0f8fad5b-d9cb-469f-a165-70867728950e");
  // The capture was opened before the first Set call, so it covers both storing the two values and
  // reading them back.
  EXPECT_FALSE(log.Contains("s3cr3t-pass"));
  EXPECT_FALSE(log.Contains("client-secret"));
}
