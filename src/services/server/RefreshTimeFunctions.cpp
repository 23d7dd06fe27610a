/*
 * Keeps a player's refresh timers and the welcome-offer timer on the server's clock. Setting a
 * timer stores the server's time as the start of a period in one of five lists of the refresh
 * record; asking for it finds the entry for the recurrence, derives the period's end from that
 * start and replies with the seconds left. The welcome offer differs in that its record stores the
 * end itself. Records sent by the client arrive as text, are parsed into their type and are saved
 * from the parsed form, so text that does not parse is refused and never stored.
 */
#include "services/server/RefreshTimeFunctions.h"

#include <cmath>
#include <cstdint>

#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBestiaryData.h"
#include "records/PlayerRefreshData.h"
#include "records/PlayerShopData.h"
#include "records/RecordJson.h"
#include "records/WelcomeOfferData.h"
#include "services/server/ServerRemoteConfig.h"

using GromvarConstants::CloudDataConstants;

namespace {

// Bytes, not characters: 65536 for the content of one refresh entry. SetBestiaryData allows four
// times this for a whole record.
constexpr size_t kMaxRefreshContentBytes = 64 * 1024;

cloud::FunctionReply Refused(int status, const std::string& why) {
  return cloud::FunctionReply::Refuse(status, {{"status", status}, {"message", why}});
}
cloud::FunctionReply Notification(const std::string& text) {
  return cloud::FunctionReply::Ok({{"statusNotification", text}});
}
// The one reply form of the timer queries. An expired timer goes out as 0 with true, and a timer
// that was never set as NoTimerSeconds with false, so a caller can tell the two apart.
cloud::FunctionReply TimeReply(float remaining, bool expired) {
  engine::Json reply = engine::Json::object();
  reply["TimeRemaining"] = engine::json::WriteValue(remaining);
  reply["HasExpired"] = expired;
  return cloud::FunctionReply::Ok(std::move(reply));
}

// Empty when the argument is missing, is not an integer or does not fit an int. The value is read
// into 64 bits first, so 3000000000 is refused and not narrowed to a different number.
std::optional<int> IntArg(const engine::Json& args, const char* name) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_number_integer()) return std::nullopt;
  long long v = it->get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}
std::optional<std::string> TextArg(const engine::Json& args, const char* name) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The pointer leads into d itself, so a change made through it is part of the record saved
// afterwards; it must not outlive d. Null for an unknown type, which callers have to check before
// use.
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

// Client numbers pass through here before they are used as an Enums::Recurrence, so an entry is
// not stamped with a period outside 0 to 5.
bool IsKnownRecurrence(int r) { return r >= 0 && r <= 5; }

// The stored refresh record; a new one when absent. False when the stored one does not read (it is
// never replaced then).
bool ReadRefresh(cloud::FunctionContext& ctx, PlayerRefreshData& out) {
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

// Writes (or rewrites) the entry of that list and period, stamped with the server's time.
void StampEntry(std::vector<CS_RefreshData>& list, Enums::Recurrence recurrence,
                const std::optional<std::string>& content, engine::DateTime now) {
  // At most one entry per recurrence is added here: a later stamp changes the found entry in
  // place.
  for (auto& entry : list) {
    if (entry.Recurrence != recurrence) continue;
    // Null content replaces the earlier content too; it does not mean "keep what is there".
    entry.RefreshSaveData = content;
    entry.RefreshTime = now.ToString();
    // Counts the stamps of this period: the first one stores 1 below, and a second one for the
    // same recurrence makes it 2.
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

// Works on a local copy and saves nothing, so asking for the time never restarts a period. The
// type is checked here on behalf of the callers; a recurrence without an entry simply falls
// through to the no-timer reply.
cloud::FunctionReply RemainingOf(cloud::FunctionContext& ctx, int refreshType, int recurrence) {
  PlayerRefreshData record;
  if (!ReadRefresh(ctx, record)) return Refused(409, "the stored refresh record cannot be read");
  std::vector<CS_RefreshData>* list = ListOf(record, refreshType);
  if (!list) return Refused(400, "unknown refresh type");
  for (const CS_RefreshData& entry : *list) {
    if (static_cast<int>(entry.Recurrence) != recurrence) continue;
    auto start = entry.RefreshTime ? engine::DateTime::Parse(*entry.RefreshTime) : std::nullopt;
    // An entry whose start is missing or unreadable counts as expired, so the caller is told to
    // refresh and is not left waiting on a timer that has no end.
    if (!start) return TimeReply(0, true);
    // The end is derived at each query from the stored start. A daily entry stamped at 18:00 ends
    // at the next midnight, so a query at 22:00 the same day gets 7200 seconds.
    engine::DateTime end = RefreshTimeFunctions::PeriodEnd(static_cast<Enums::Recurrence>(recurrence), *start,
                                                           ServerRemoteConfig::For(ctx.Environment()).SeasonDates);
    // The sign is tested on the double, before the narrowing to float; exactly 0 already counts as
    // expired.
    double remaining = (end - ctx.Now()).TotalSeconds();
    if (remaining <= 0) return TimeReply(0, true);
    return TimeReply(static_cast<float>(remaining), false);
  }
  // Nothing was ever stamped for this period: reported as not expired, with the no-timer value.
  return TimeReply(RefreshTimeFunctions::NoTimerSeconds, false);
}

// Replies with the time as a bare JSON text, not as an object with a member.
cloud::FunctionReply WhatTimeIsIt(cloud::FunctionContext& ctx, const engine::Json&) {
  return cloud::FunctionReply::Ok(engine::Json(ctx.Now().ToString()));
}

// Takes only the recurrence and the content from the sent entry. The RefreshTime and RefreshCount
// in it are ignored, because StampEntry sets both from the server's side; a client therefore
// cannot move a period's start.
cloud::FunctionReply SetRefreshTime(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto type = IntArg(args, "RefreshType");
  auto text = TextArg(args, "RefreshData");
  if (!type || !text) return Refused(400, "RefreshType (number) and RefreshData (text) are required");
  // RefreshData is itself JSON held in a text argument, so it needs a parse of its own after the
  // arguments were read.
  auto sent = RecordJson::Parse<CS_RefreshData>(*text, "RefreshData");
  if (!sent) return Refused(400, "RefreshData is not a refresh entry");
  if (!IsKnownRecurrence(static_cast<int>(sent->Recurrence))) return Refused(400, "unknown recurrence");
  if (sent->RefreshSaveData && sent->RefreshSaveData->size() > kMaxRefreshContentBytes)
    return Refused(400, "RefreshSaveData is too large");
  PlayerRefreshData record;
  if (!ReadRefresh(ctx, record)) return Refused(409, "the stored refresh record cannot be read");
  // The list can only be chosen once the record is loaded, so an unreadable record answers 409
  // even when the type is unknown as well.
  std::vector<CS_RefreshData>* list = ListOf(record, *type);
  if (!list) return Refused(400, "unknown refresh type");
  StampEntry(*list, sent->Recurrence, sent->RefreshSaveData, ctx.Now());
  ctx.Save(CloudDataConstants::CS_PlayerRefreshData, RecordJson::ToJson(record));
  return Notification("Refresh time set");
}

cloud::FunctionReply GetRefreshTime(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto recurrence = IntArg(args, "Recurrence");
  auto type = IntArg(args, "RefreshType");
  if (!recurrence || !type || !IsKnownRecurrence(*recurrence))
    return Refused(400, "Recurrence and RefreshType are required");
  // Only the recurrence has been range-checked so far; an unknown type is refused inside
  // RemainingOf.
  return RemainingOf(ctx, *type, *recurrence);
}

cloud::FunctionReply BestiaryRefreshControl(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto recurrence = IntArg(args, "recurrenceType");
  if (!recurrence || !IsKnownRecurrence(*recurrence)) return Refused(400, "recurrenceType is required");
  // The same query as GetRefreshTime with the list fixed to the bestiary, so the client sends only
  // the recurrence.
  return RemainingOf(ctx, static_cast<int>(Enums::RefreshTypes::Bestiary), *recurrence);
}

cloud::FunctionReply ShopRefreshControl(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto contentType = IntArg(args, "contentType");
  if (!contentType) return Refused(400, "contentType is required");
  // Content types other than Monthly and Weekly share the daily timer, so an unknown number is
  // answered with the daily time and not refused.
  Enums::Recurrence recurrence =
      *contentType == static_cast<int>(Enums::ShopContentType::Monthly)  ? Enums::Recurrence::Monthly
      : *contentType == static_cast<int>(Enums::ShopContentType::Weekly) ? Enums::Recurrence::Weekly
                                                                         : Enums::Recurrence::Daily;
  return RemainingOf(ctx, static_cast<int>(Enums::RefreshTypes::Shop), static_cast<int>(recurrence));
}

// Replaces the whole shop record with the sent one. It stamps no refresh entry; the shop's timer
// is set through SetRefreshTime with type 0.
cloud::FunctionReply SetShopRefreshData(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto text = TextArg(args, "ShopData");
  if (!text) return Refused(400, "ShopData is required");
  auto record = RecordJson::Parse<PlayerShopData>(*text, CloudDataConstants::CS_PlayerShopData);
  if (!record) return Refused(400, "ShopData is not a shop record");
  ctx.Save(CloudDataConstants::CS_PlayerShopData, RecordJson::ToJson(*record));
  return Notification("Shop saved");
}

// Starts the offer once. The sent record must parse on each call, but its flags are used only when
// nothing is stored yet; later calls keep the stored record as it is.
cloud::FunctionReply SetWelcomeOfferTime(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto text = TextArg(args, "WelcomeOfferData");
  if (!text) return Refused(400, "WelcomeOfferData is required");
  auto sent = RecordJson::Parse<WelcomeOfferData>(*text, CloudDataConstants::CS_PlayerWelcomeOfferData);
  if (!sent) return Refused(400, "WelcomeOfferData is not a welcome-offer record");
  WelcomeOfferData record;
  if (auto stored = ctx.Read(CloudDataConstants::CS_PlayerWelcomeOfferData)) {
    auto parsed = RecordJson::FromJson<WelcomeOfferData>(*stored, CloudDataConstants::CS_PlayerWelcomeOfferData);
    if (!parsed) return Refused(409, "the stored welcome-offer record cannot be read");
    record = *parsed;
  } else {
    // A first record takes the client's done flags; the claimed flags and the period are the server's.
    record.IsFirstGamePlayed = sent->IsFirstGamePlayed;
    record.IsGoogleSignedIn = sent->IsGoogleSignedIn;
    record.IsAccountVerified = sent->IsAccountVerified;
  }
  // Only a missing end is filled in, so repeating the call cannot prolong the offer. With the
  // default length, a first call on 1 May at 12:00 stores 8 May at 12:00.
  if (!record.EndTime || record.EndTime->empty())
    record.EndTime = ctx.Now().AddSeconds(RefreshTimeFunctions::WelcomeOfferSeconds()).ToString();
  ctx.Save(CloudDataConstants::CS_PlayerWelcomeOfferData, RecordJson::ToJson(record));
  return Notification("Welcome offer ends " + *record.EndTime);
}

cloud::FunctionReply GetRemainingTime(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto key = TextArg(args, "Key");
  // The key is client input that is used to read a record, so just the one key that holds a timer
  // is accepted.
  if (!key || *key != CloudDataConstants::CS_PlayerWelcomeOfferData) return Refused(400, "unknown timer key");
  auto stored = ctx.Read(*key);
  // An unreadable record is treated like a missing one here and gives the no-timer reply, whereas
  // SetWelcomeOfferTime, which would have to overwrite it, answers 409.
  std::optional<WelcomeOfferData> record =
      stored ? RecordJson::FromJson<WelcomeOfferData>(*stored, *key) : std::nullopt;
  if (!record || !record->EndTime || record->EndTime->empty())
    return TimeReply(RefreshTimeFunctions::NoTimerSeconds, false);
  auto end = engine::DateTime::Parse(*record->EndTime);
  // An end that is present but does not parse counts as expired, unlike an empty one, which means
  // that no timer was set.
  if (!end) return TimeReply(0, true);
  double remaining = (*end - ctx.Now()).TotalSeconds();
  if (remaining <= 0) return TimeReply(0, true);
  return TimeReply(static_cast<float>(remaining), false);
}

}  // namespace

// Saves the bestiary record and, when IsSetRefreshTime is true, restarts its period as well.
// recurrenceType has to be sent as an integer in both cases, but its range matters only when the
// period is restarted.
cloud::FunctionReply RefreshTimeFunctions::SetBestiaryData(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto text = TextArg(args, "BestiaryData");
  auto recurrence = IntArg(args, "recurrenceType");
  auto flag = args.find("IsSetRefreshTime");
  if (!text || !recurrence || flag == args.end() || !flag->is_boolean())
    return Refused(400, "BestiaryData, IsSetRefreshTime and recurrenceType are required");
  // Checked before parsing, so a text above 262144 bytes costs no parse.
  if (text->size() > kMaxRefreshContentBytes * 4) return Refused(400, "BestiaryData is too large");
  auto record = RecordJson::Parse<PlayerBestiaryData>(*text, CloudDataConstants::CS_PlayerBestiaryData);
  if (!record) return Refused(400, "BestiaryData is not a bestiary record");
  ctx.Save(CloudDataConstants::CS_PlayerBestiaryData, RecordJson::ToJson(*record));
  if (flag->get<bool>()) {
    if (!IsKnownRecurrence(*recurrence)) return Refused(400, "unknown recurrence");
    PlayerRefreshData refresh;
    if (!ReadRefresh(ctx, refresh)) return Refused(409, "the stored refresh record cannot be read");
    // The entry gets no content, which also clears any content stored for this recurrence; the
    // bestiary itself lives in its own record.
    StampEntry(refresh.BestiaryRefreshData, static_cast<Enums::Recurrence>(*recurrence), std::nullopt, ctx.Now());
    ctx.Save(CloudDataConstants::CS_PlayerRefreshData, RecordJson::ToJson(refresh));
  }
  return Notification("Bestiary saved");
}

// Makes the file-local handler reachable as a member of the class; Register binds this one, so
// both routes run the same code.
cloud::FunctionReply RefreshTimeFunctions::SetRefreshTimeFunction(cloud::FunctionContext& ctx,
                                                                  const engine::Json& args) {
  return SetRefreshTime(ctx, args);
}

// Seven days (604800 seconds) unless the setting says otherwise. It is read when an offer gets its
// end, so a later change leaves offers that already have one untouched.
double RefreshTimeFunctions::WelcomeOfferSeconds() {
  return engine::Settings::GetDouble("cloud.welcomeOfferSeconds", 7 * 86400.0);
}

// Periods end on calendar boundaries, not a fixed time after the start: a daily period begun at
// 23:59 lasts one minute. The result depends only on the arguments, so the same start gives the
// same end at each query while the season dates stay the same.
engine::DateTime RefreshTimeFunctions::PeriodEnd(Enums::Recurrence recurrence, engine::DateTime start,
                                                 const SeasonDateData& seasons) {
  engine::DateTime day = start.Date();
  switch (recurrence) {
    case Enums::Recurrence::Daily:
      return day.AddDays(1);
    case Enums::Recurrence::Weekly: {
      // Shifts a week counted from Sunday = 0 to one counted from Monday = 0. Wednesday (3) gives
      // 2 and ends 5 days later; Sunday (0) gives 6 and ends the next day; a Monday start gets the
      // full 7 days. The end is thus always a following Monday.
      int sinceMonday = (day.DayOfWeek() + 6) % 7;
      return day.AddDays(7 - sinceMonday);
    }
    case Enums::Recurrence::Monthly:
      // December has no month 13, so it rolls over to January of the next year.
      return start.Month() == 12 ? engine::DateTime::FromParts(start.Year() + 1, 1, 1)
                                 : engine::DateTime::FromParts(start.Year(), start.Month() + 1, 1);
    case Enums::Recurrence::Yearly:
      return engine::DateTime::FromParts(start.Year() + 1, 1, 1);
    case Enums::Recurrence::Seasonly:
      // The first listed season that contains the start decides. Seasons with a date that does not
      // parse are passed over.
      for (const SeasonDate& s : seasons.SeasonDates) {
        auto from = engine::DateTime::Parse(s.StartDate);
        auto to = engine::DateTime::Parse(s.EndDate);
        // The end is exclusive: a start exactly at one season's end belongs to the season that
        // begins then, and does not yield a period of zero length.
        if (from && to && *from <= start && start < *to) return *to;
      }
      // No season covers the start, so the period runs 90 days from that day's midnight.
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
