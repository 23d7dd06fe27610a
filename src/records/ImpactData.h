#pragma once
#include "platform/engine/Json.h"
#include "records/CloudData.h"

// "Player_Impact_Data": exchange milestones; only the server sets them.
struct ImpactData {
  bool IsCorvaniSignup = false;
  bool IsFirstTransferComplete = false;
  bool IsNewUser = false;
  GAME_JSON_RECORD(ImpactData, IsCorvaniSignup, IsFirstTransferComplete, IsNewUser)
};

// The milestone IsTaskCompleted asks for.
enum class ImpactDataType { IsCorvaniSignup = 0, NewUser = 1, FirstTradeComplete = 2 };

using CloudImpactData = CloudData<ImpactData>;
