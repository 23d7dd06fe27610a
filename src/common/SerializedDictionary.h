#pragma once
// A hash dictionary that also keeps its content as two parallel lists, so it can be saved and loaded
// as part of a record. Between the two notifications the dictionary itself is the only truth.
#include <unordered_map>
#include <vector>

#include "platform/engine/Json.h"

template <class TKey, class TValue, class Hash = std::hash<TKey>>
class SerializedDictionary : public std::unordered_map<TKey, TValue, Hash> {
 public:
  std::vector<TKey> keyData;
  std::vector<TValue> valueData;

  // Before saving: the lists are rewritten from the dictionary, in its enumeration order.
  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : *this) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }

  // After loading: pairs up to the shorter list; a key listed twice ends with its later value.
  void OnAfterDeserialize() {
    this->clear();
    const size_t count = keyData.size() < valueData.size() ? keyData.size() : valueData.size();
    for (size_t i = 0; i < count; ++i) (*this)[keyData[i]] = valueData[i];
  }

  GAME_JSON_RECORD(SerializedDictionary, keyData, valueData)
};
