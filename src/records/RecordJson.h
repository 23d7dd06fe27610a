#pragma once
// The one JSON form of the cloud records. Reading is strict where it matters: a stored text that
// does not read back without loss (wrong member types, numbers out of range, not an object) is
// refused as a whole, so no partial record is ever taken for the player's data.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Json.h"

class RecordJson {
 public:
  // The compact text of a record (members in declaration order).
  template <class T>
  static std::string ToText(const T& record) {
    return engine::json::WriteValue(record).dump();
  }
  template <class T>
  static engine::Json ToJson(const T& record) {
    return engine::json::WriteValue(record);
  }

  // Parses `text` as a T; nothing (with a log line naming `key`) when it does not read back exactly.
  template <class T>
  static std::optional<T> Parse(const std::string& text, std::string_view key) {
    auto j = engine::json::Parse(text);
    if (!j) {
      LogUnreadable(key, "not valid JSON");
      return std::nullopt;
    }
    return FromJson<T>(*j, key);
  }
  template <class T>
  static std::optional<T> FromJson(const engine::Json& j, std::string_view key) {
    T record{};
    if (!Read(j, key, record)) return std::nullopt;
    return record;
  }
  // Reads a copy known to be in the record's own form (what ToJson wrote, stored by the service as
  // sent): it reads back without loss by construction, so the check of that is skipped.
  template <class T>
  static std::optional<T> FromOwnForm(const engine::Json& j, std::string_view key) {
    T record{};
    if (!j.is_object() || !engine::json::ReadValue(j, record)) {
      LogUnreadable(key, "not a record");
      return std::nullopt;
    }
    return record;
  }
  // The record's own form of `j` (what ToJson of FromJson gives), built once; nothing (logged)
  // when it does not read as a T.
  template <class T>
  static std::optional<engine::Json> Normalised(const engine::Json& j, std::string_view key) {
    T record{};
    std::optional<engine::Json> written;
    if (!Read(j, key, record, &written)) return std::nullopt;
    return written;
  }

  // The bare-number record (the dollar balance); a whole value is written without a fraction, so a
  // stored 0 is the text 0.
  static std::optional<float> ParseNumber(const std::string& text, std::string_view key);
  static engine::Json NumberToJson(float value);

  // True when every member of `input` that the record knows came through into `written` unchanged.
  static bool ReadsBackExactly(const engine::Json& input, const engine::Json& written);

  // Lists of flags (std::vector<bool> has no element references, so the generic writer can't take it).
  static engine::Json WriteBoolList(const std::optional<std::vector<bool>>& list);

 private:
  template <class T>
  static bool Read(const engine::Json& j, std::string_view key, T& record,
                   std::optional<engine::Json>* written = nullptr) {
    if (!j.is_object()) {
      LogUnreadable(key, "not a JSON object");
      return false;
    }
    if (!engine::json::ReadValue(j, record)) {
      LogUnreadable(key, "not a record");
      return false;
    }
    engine::Json back = ToJson(record);
    if (!ReadsBackExactly(j, back)) {
      LogUnreadable(key, "a member does not fit its field");
      return false;
    }
    if (written) *written = std::move(back);
    return true;
  }
  static void LogUnreadable(std::string_view key, std::string_view why);
};
