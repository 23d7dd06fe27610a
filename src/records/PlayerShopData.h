/*
 * Pairs two lists of per-item counters, one for purchases and one for watches, whose entries carry
 * a key and a content type beside the count.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"
#include "records/CloudData.h"

struct ShopBuyData {
  int BuyCount = 0;
  std::optional<std::string> Key;
  Enums::ShopContentType ContentType = Enums::ShopContentType::Daily;
  GAME_JSON_RECORD(ShopBuyData, BuyCount, Key, ContentType)
};

struct ShopRewardedData {
  int WatchCount = 0;
  std::optional<std::string> Key;
  Enums::ShopContentType ContentType = Enums::ShopContentType::Daily;
  GAME_JSON_RECORD(ShopRewardedData, WatchCount, Key, ContentType)
};

// "Player_Shop_Data". The watch list's member has the name of its element class.
struct PlayerShopData {
  std::vector<ShopBuyData> ShopBuyDatas;
  // The leading :: names the global struct; without it the type name would clash with the member
  // of the same name in this scope.
  std::vector<::ShopRewardedData> ShopRewardedData;
  GAME_JSON_RECORD(PlayerShopData, ShopBuyDatas, ShopRewardedData)
};

using CloudPlayerShopData = CloudData<PlayerShopData>;
