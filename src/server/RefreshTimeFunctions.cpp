/*
 * Answers timer questions from the service's own clock and stores the records that carry the
 * timers. One refresh record per player holds a list for each refresh type, with entries told
 * apart by recurrence. An entry stores only when it was stamped; PeriodEnd works out the end on
 * every read, so a changed season calendar also moves timers already running. The welcome offer
 * instead stores its end once. Writers load the whole refresh record, change one entry and save it
 * all, which is why an unreadable record stops them: saving a blank one would wipe the other
 * lists.
 */
#include "server/RefreshTimeFunctions.h"

#include <cmath>
#include <cstdint>

#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBestiaryData.h"
#include "records/PlayerRefreshData.h"
#include "records/PlayerShopData.h"
#include "records/RecordJson.h"
#include "records/WelcomeOfferData.h"
#include "server/ServerRemoteConfig.h"
#include "server/ShopFunctions.h"

using GromvarConstants::CloudDataConstants;

namespace {

// Bounds the content saved in one refresh entry; the larger limit below is for whole shop and
// bestiary records.
constexpr size_t kMaxRefreshContentBytes = size_t{64} * 1024;
constexpr size_t kMaxRecordTextBytes = size_t{256} * 1024;

using cloud::FunctionReply;

// Must stay equal to the highest case in ListOf, or a type would pass the argument check and find
// no list.
constexpr int64_t kLastRefreshType = 4;
constexpr int64_t kLastRecurrence = 5;

// Callers pair 0 with true, and a positive time or NoTimerSeconds with false, so HasExpired
// separates a finished period from a list that has no timer.
cloud::FunctionReply TimeReply(float remaining, bool expired) {
  engine::Json reply = engine::Json::object();
  reply["TimeRemaining"] = engine::json::WriteValue(remaining);
  reply["HasExpired"] = expired;
  return cloud::FunctionReply::Ok(std::move(reply));
}

// The pointer leads into `d`, so it is valid only while that record lives, and edits made through
// it are part of what gets saved afterwards.
std::vector<CS_RefreshData>* ListOf(PlayerRefreshData& d, int refreshType) {
  switch (refreshType) {
    case 0:
      return &d.ShopRefreshData;
    case 1:
      return &d.BestiaryRefreshData;
    case 2:
      return &d.QuestRefreshData;
    case 3:
      return &d.SeasonPassRefreshData;
    case 4:
      return &d.RewardLadderRefreshData;
    default:
      return nullptr;
  }
}

bool ReadRefresh(cloud::FunctionContext& ctx, PlayerRefreshData& out) {
  return RefreshTimeFunctions::ReadRefresh(ctx, out);
}

// Writes (or rewrites) the entry of that list and period, stamped with the server's time.
void StampEntry(std::vector<CS_RefreshData>& list, Enums::Recurrence recurrence,
                const std::optional<std::string>& content, engine::DateTime now) {
  // An existing entry is rewritten in place and its count goes up by one. Its content is replaced
  // even when `content` holds nothing, which clears what was saved before.
  for (auto& entry : list) {
    if (entry.Recurrence != recurrence) continue;
    entry.RefreshSaveData = content;
    entry.RefreshTime = now.ToString();
    entry.RefreshCount += 1;
    return;
  }
  CS_RefreshData entry;
  entry.RefreshSaveData = content;
  entry.RefreshTime = now.ToString();
  entry.Recurrence = recurrence;
  entry.RefreshCount = 1;
  list.push_back(std::move(entry));
}

// Shared by the three timer queries. A list without the entry, an entry with a bad stamp and a
// finished period are three different cases below.
cloud::FunctionReply RemainingOf(cloud::FunctionContext& ctx, int refreshType, int recurrence) {
  PlayerRefreshData record;
  if (!ReadRefresh(ctx, record)) return FunctionReply::StatusMessage(409, "the stored refresh record cannot be read");
  std::vector<CS_RefreshData>* list = ListOf(record, refreshType);
  if (!list) return FunctionReply::StatusMessage(400, "unknown refresh type");
  for (const CS_RefreshData& entry : *list) {
    if (static_cast<int>(entry.Recurrence) != recurrence) continue;
    // A missing or unreadable stamp is answered as expired, while a missing entry is answered with
    // the no-timer value at the end.
    auto start = entry.RefreshTime ? engine::DateTime::Parse(*entry.RefreshTime) : std::nullopt;
    if (!start) return TimeReply(0, true);
    // A daily entry stamped at 20:00 and asked about at 23:30 ends at midnight and has 1800
    // seconds left.
    engine::DateTime end = RefreshTimeFunctions::PeriodEnd(static_cast<Enums::Recurrence>(recurrence), *start,
                                                           ServerRemoteConfig::For(ctx.Environment()).SeasonDates);
    double remaining = (end - ctx.Now()).TotalSeconds();
    if (remaining <= 0) return TimeReply(0, true);
    return TimeReply(static_cast<float>(remaining), false);
  }
  return TimeReply(RefreshTimeFunctions::NoTimerSeconds, false);
}

cloud::FunctionReply WhatTimeIsIt(cloud::FunctionContext& ctx, const engine::Json&) {
  // The reply is a bare JSON string, not an object with named fields.
  return cloud::FunctionReply::Ok(engine::Json(ctx.Now().ToString()));
}

// Takes only the recurrence and the content from the client's entry for storage; the time and
// count it sends are not kept, since StampEntry sets both.
cloud::FunctionReply SetRefreshTime(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto type = static_cast<int>(in.Int("RefreshType", 0, kLastRefreshType));
  // The content travels as a string inside the entry's JSON, where escaping makes it longer, so
  // the outer text may be twice the limit. The content itself is measured after parsing.
  engine::Json entry = in.JsonText("RefreshData", kMaxRefreshContentBytes * 2);
  if (!in) return in.Refusal();
  auto sent = RecordJson::FromJson<CS_RefreshData>(entry, "RefreshData");
  if (!sent) return FunctionReply::StatusMessage(400, "argument 'RefreshData' is not a refresh entry");
  // The recurrence arrives inside the entry and has passed no range check yet.
  int recurrence = static_cast<int>(sent->Recurrence);
  if (recurrence < 0 || recurrence > kLastRecurrence) return FunctionReply::StatusMessage(400, "unknown recurrence");
  if (sent->RefreshSaveData && sent->RefreshSaveData->size() > kMaxRefreshContentBytes)
    return FunctionReply::StatusMessage(400, "RefreshSaveData is too large");
  PlayerRefreshData record;
  if (!ReadRefresh(ctx, record)) return FunctionReply::StatusMessage(409, "the stored refresh record cannot be read");
  std::vector<CS_RefreshData>* list = ListOf(record, type);
  if (!list) return FunctionReply::StatusMessage(400, "unknown refresh type");
  // Runs before the stamp so that the shop rules see the list as it was stored. Stamping first
  // would show them the new entry as the old one.
  if (auto refused = ShopFunctions::CheckRefreshEntry(ctx, type, *sent, *list)) return *refused;
  StampEntry(*list, sent->Recurrence, sent->RefreshSaveData, ctx.Now());
  ctx.Save(CloudDataConstants::CS_PlayerRefreshData, RecordJson::ToJson(record));
  return FunctionReply::Notification("Refresh time set");
}

cloud::FunctionReply GetRefreshTime(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto recurrence = static_cast<int>(in.Int("Recurrence", 0, kLastRecurrence));
  auto type = static_cast<int>(in.Int("RefreshType", 0, kLastRefreshType));
  if (!in) return in.Refusal();
  return RemainingOf(ctx, type, recurrence);
}

cloud::FunctionReply BestiaryRefreshControl(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto recurrence = static_cast<int>(in.Int("recurrenceType", 0, kLastRecurrence));
  if (!in) return in.Refusal();
  return RemainingOf(ctx, static_cast<int>(Enums::RefreshTypes::Bestiary), recurrence);
}

cloud::FunctionReply ShopRefreshControl(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto contentType = static_cast<int>(in.Int("contentType"));
  if (!in) return in.Refusal();
  // Each shop content type borrows the timer of a recurrence; whatever is neither Monthly nor
  // Weekly reads the Daily entry.
  Enums::Recurrence recurrence =
      contentType == static_cast<int>(Enums::ShopContentType::Monthly)  ? Enums::Recurrence::Monthly
      : contentType == static_cast<int>(Enums::ShopContentType::Weekly) ? Enums::Recurrence::Weekly
                                                                        : Enums::Recurrence::Daily;
  return RemainingOf(ctx, static_cast<int>(Enums::RefreshTypes::Shop), static_cast<int>(recurrence));
}

cloud::FunctionReply SetShopRefreshData(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  engine::Json sent = in.JsonText("ShopData", kMaxRecordTextBytes);
  if (!in) return in.Refusal();
  // The text is read into the record type and written out again, so text that does not form a shop
  // record is refused before anything is saved.
  auto record = RecordJson::FromJson<PlayerShopData>(sent, CloudDataConstants::CS_PlayerShopData);
  if (!record) return FunctionReply::StatusMessage(400, "argument 'ShopData' is not a shop record");
  ctx.Save(CloudDataConstants::CS_PlayerShopData, RecordJson::ToJson(*record));
  return FunctionReply::Notification("Shop saved");
}

// The sent record has to parse in either case, but once a record is stored its fields are no
// longer used. A repeated call therefore saves the stored flags and end again.
cloud::FunctionReply SetWelcomeOfferTime(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  engine::Json text = in.JsonText("WelcomeOfferData", kMaxRefreshContentBytes);
  if (!in) return in.Refusal();
  auto sent = RecordJson::FromJson<WelcomeOfferData>(text, CloudDataConstants::CS_PlayerWelcomeOfferData);
  if (!sent) return FunctionReply::StatusMessage(400, "argument 'WelcomeOfferData' is not a welcome-offer record");
  WelcomeOfferData record;
  if (auto stored = ctx.Read(CloudDataConstants::CS_PlayerWelcomeOfferData)) {
    auto parsed = RecordJson::FromJson<WelcomeOfferData>(*stored, CloudDataConstants::CS_PlayerWelcomeOfferData);
    if (!parsed) return FunctionReply::StatusMessage(409, "the stored welcome-offer record cannot be read");
    record = *parsed;
  } else {
    // A first record takes the client's done flags; the claimed flags and the period are the server's.
    record.IsFirstGamePlayed = sent->IsFirstGamePlayed;
    record.IsGoogleSignedIn = sent->IsGoogleSignedIn;
    record.IsAccountVerified = sent->IsAccountVerified;
  }
  // The end is set only while it is missing, so calling again does not extend the offer. After
  // this step EndTime has a value, which the reply below relies on.
  if (!record.EndTime || record.EndTime->empty())
    record.EndTime = ctx.Now().AddSeconds(RefreshTimeFunctions::WelcomeOfferSeconds()).ToString();
  ctx.Save(CloudDataConstants::CS_PlayerWelcomeOfferData, RecordJson::ToJson(record));
  return FunctionReply::Notification("Welcome offer ends " + *record.EndTime);
}

cloud::FunctionReply GetRemainingTime(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string key = in.Text("Key", 1, 255);
  if (!in) return in.Refusal();
  // The key goes straight to ctx.Read, so the one timer record meant for this call is the only
  // name let through.
  if (key != CloudDataConstants::CS_PlayerWelcomeOfferData)
    return FunctionReply::StatusMessage(400, "unknown timer key");
  auto stored = ctx.Read(key);
  std::optional<WelcomeOfferData> record = stored ? RecordJson::FromJson<WelcomeOfferData>(*stored, key) : std::nullopt;
  // A missing or unreadable record and a blank end all mean that no timer was started. An end that
  // is present but is no date counts as expired instead.
  if (!record || !record->EndTime || record->EndTime->empty())
    return TimeReply(RefreshTimeFunctions::NoTimerSeconds, false);
  auto end = engine::DateTime::Parse(*record->EndTime);
  if (!end) return TimeReply(0, true);
  double remaining = (*end - ctx.Now()).TotalSeconds();
  if (remaining <= 0) return TimeReply(0, true);
  return TimeReply(static_cast<float>(remaining), false);
}

}  // namespace

// The recurrence is checked even when IsSetRefreshTime is false, although it is used only for the
// stamp.
cloud::FunctionReply RefreshTimeFunctions::SetBestiaryData(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  engine::Json sent = in.JsonText("BestiaryData", kMaxRecordTextBytes);
  bool setTimer = in.Bool("IsSetRefreshTime");
  auto recurrence = static_cast<int>(in.Int("recurrenceType", 0, kLastRecurrence));
  if (!in) return in.Refusal();
  auto record = RecordJson::FromJson<PlayerBestiaryData>(sent, CloudDataConstants::CS_PlayerBestiaryData);
  if (!record) return FunctionReply::StatusMessage(400, "argument 'BestiaryData' is not a bestiary record");
  ctx.Save(CloudDataConstants::CS_PlayerBestiaryData, RecordJson::ToJson(*record));
  if (setTimer) {
    PlayerRefreshData refresh;
    if (!ReadRefresh(ctx, refresh))
      return FunctionReply::StatusMessage(409, "the stored refresh record cannot be read");
    // Passing no content empties the entry's saved list while its period starts again from now.
    StampEntry(refresh.BestiaryRefreshData, static_cast<Enums::Recurrence>(recurrence), std::nullopt, ctx.Now());
    ctx.Save(CloudDataConstants::CS_PlayerRefreshData, RecordJson::ToJson(refresh));
  }
  return FunctionReply::Notification("Bestiary saved");
}

// Gives the file-local SetRefreshTime a name that code outside can call; Register binds this one.
cloud::FunctionReply RefreshTimeFunctions::SetRefreshTimeFunction(cloud::FunctionContext& ctx,
                                                                  const engine::Json& args) {
  return SetRefreshTime(ctx, args);
}

// On failure `out` stays as the caller passed it; an absent record resets it to a default one.
bool RefreshTimeFunctions::ReadRefresh(cloud::FunctionContext& ctx, PlayerRefreshData& out) {
  auto stored = ctx.Read(CloudDataConstants::CS_PlayerRefreshData);
  if (!stored) {
    out = PlayerRefreshData{};
    return true;
  }
  auto parsed = RecordJson::FromJson<PlayerRefreshData>(*stored, CloudDataConstants::CS_PlayerRefreshData);
  if (!parsed) return false;
  out = std::move(*parsed);
  return true;
}

// Returns the first match, the same entry StampEntry would rewrite. The pointer goes stale when
// the list grows or is destroyed.
const CS_RefreshData* RefreshTimeFunctions::FindEntry(const std::vector<CS_RefreshData>& list,
                                                      Enums::Recurrence recurrence) {
  for (const CS_RefreshData& entry : list)
    if (entry.Recurrence == recurrence) return &entry;
  return nullptr;
}

// The end is exclusive: at the exact moment a period ends it no longer runs, in line with
// RemainingOf, which calls 0 seconds expired.
bool RefreshTimeFunctions::IsRunning(cloud::FunctionContext& ctx, const CS_RefreshData& entry) {
  auto start = entry.RefreshTime ? engine::DateTime::Parse(*entry.RefreshTime) : std::nullopt;
  if (!start) return false;
  return ctx.Now() < PeriodEnd(entry.Recurrence, *start, ServerRemoteConfig::For(ctx.Environment()).SeasonDates);
}

double RefreshTimeFunctions::WelcomeOfferSeconds() {
  return engine::Settings::GetDouble("cloud.welcomeOfferSeconds", 7 * 86400.0);
}

engine::DateTime RefreshTimeFunctions::PeriodEnd(Enums::Recurrence recurrence, engine::DateTime start,
                                                 const SeasonDateData& seasons) {
  // Day-based periods count from midnight of the starting day, not from the hour of the stamp.
  engine::DateTime day = start.Date();
  switch (recurrence) {
    case Enums::Recurrence::Daily:
      return day.AddDays(1);
    case Enums::Recurrence::Weekly: {
      // Turns a week that starts with Sunday as 0 into days since Monday: Wednesday (3) gives 2
      // and ends 5 days later, Sunday (0) gives 6 and ends the next day. A Monday gives 0 and so
      // gets a full week.
      int sinceMonday = (day.DayOfWeek() + 6) % 7;
      return day.AddDays(7 - sinceMonday);
    }
    case Enums::Recurrence::Monthly:
      // December needs its own branch, since there is no month 13.
      return start.Month() == 12 ? engine::DateTime::FromParts(start.Year() + 1, 1, 1)
                                 : engine::DateTime::FromParts(start.Year(), start.Month() + 1, 1);
    case Enums::Recurrence::Yearly:
      return engine::DateTime::FromParts(start.Year() + 1, 1, 1);
    case Enums::Recurrence::Seasonly:
      // The first season that holds `start` decides, with its start date included and its end date
      // not. Seasons whose dates do not parse are passed over, and outside every season the period
      // lasts 90 days.
      for (const SeasonDate& s : seasons.SeasonDates) {
        auto from = engine::DateTime::Parse(s.StartDate);
        auto to = engine::DateTime::Parse(s.EndDate);
        if (from && to && *from <= start && start < *to) return *to;
      }
      return day.AddDays(90);
    case Enums::Recurrence::General:
    default:
      // A list without a period keeps its content for a year.
      return day.AddDays(365);
  }
}

void RefreshTimeFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("whatTimeIsIt", WhatTimeIsIt);
  registry.Register("SetRefreshTime", SetRefreshTimeFunction);
  registry.Register("GetRefreshTime", GetRefreshTime);
  registry.Register("BestiaryRefreshControl", BestiaryRefreshControl);
  registry.Register("ShopRefreshControl", ShopRefreshControl);
  registry.Register("SetBestiaryData", SetBestiaryData);
  registry.Register("SetShopRefreshData", SetShopRefreshData);
  registry.Register("SetWelcomeOfferTime", SetWelcomeOfferTime);
  registry.Register("GetRemainingTime", GetRemainingTime);
}
