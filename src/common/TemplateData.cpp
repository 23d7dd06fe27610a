/*
 * Reads typed values out of a template's JSON object. Each getter first asks Has, which also
 * covers Values not being an object, and then checks the stored type, so a missing or mistyped
 * field yields the caller's fallback instead of an exception.
 */
#include "common/TemplateData.h"

float TemplateData::GetFloat(const std::string& field, float fallback) const {
  if (!Has(field)) return fallback;
  const auto& v = Values.at(field);
  // Accepts whole numbers too: an authored 3 reads as 3.0.
  return v.is_number() ? v.get<float>() : fallback;
}

int TemplateData::GetInt(const std::string& field, int fallback) const {
  if (!Has(field)) return fallback;
  const auto& v = Values.at(field);
  // Stricter than GetFloat: an authored 2.0 is stored as a floating-point number and gives the
  // fallback.
  return v.is_number_integer() ? v.get<int>() : fallback;
}

bool TemplateData::GetBool(const std::string& field, bool fallback) const {
  if (!Has(field)) return fallback;
  const auto& v = Values.at(field);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

std::string TemplateData::GetString(const std::string& field, const std::string& fallback) const {
  if (!Has(field)) return fallback;
  const auto& v = Values.at(field);
  return v.is_string() ? v.get<std::string>() : fallback;
}
