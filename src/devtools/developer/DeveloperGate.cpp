/*
 * Refuses developer actions unless both the start-up's environment and the live cloud session are
 * testing; either one alone is not enough.
 */
#include "devtools/developer/DeveloperGate.h"

#include "frontend/InitializeManager.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Debug.h"

bool DeveloperGate::IsTesting() {
  using Env = InitializeManager::GromvarEnvironment;
  // Before the start-up object exists, the environment setting that it would pick from answers
  // instead.
  const InitializeManager* start = InitializeManager::Instance();
  Env chosen = start ? start->CurrentEnvironment() : InitializeManager::DesiredEnvironmentSetting();
  return chosen == Env::Testing && cloud::CloudServices::EnvironmentName() == "testing";
}

bool DeveloperGate::Allows(const std::string& action) {
  if (IsTesting()) return true;
  engine::Debug::LogWarning("Debug option {0} refused: developer options act only in the testing environment", action);
  return false;
}
