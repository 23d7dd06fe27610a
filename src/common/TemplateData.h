#pragma once
// The authored values of one template (prefab). Templates are assembled in code by kind; `Values`
// holds the template's field values by field name (numbers, flags, texts, and names of other
// templates or wave sets).
#include <string>

#include "platform/engine/Json.h"

struct TemplateData {
  std::string Name;
  std::string Kind;
  engine::Json Values = engine::Json::object();

  // A value of Values, or the fallback when absent or of another type.
  float GetFloat(const std::string& field, float fallback) const;
  int GetInt(const std::string& field, int fallback) const;
  bool GetBool(const std::string& field, bool fallback) const;
  std::string GetString(const std::string& field, const std::string& fallback = "") const;
  bool Has(const std::string& field) const { return Values.is_object() && Values.contains(field); }

  GAME_JSON_RECORD(TemplateData, Name, Kind, Values)
};
