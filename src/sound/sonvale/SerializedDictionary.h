#pragma once
// A dictionary stored as two lists (keys and values at equal positions), as authored data keeps it.
#include <algorithm>
#include <map>
#include <vector>

namespace Orbelwick::Sonvale {

template <class TKey, class TValue>
class SerializedDictionary {
 public:
  virtual ~SerializedDictionary() = default;

  std::vector<TKey> keyData;
  std::vector<TValue> valueData;

  // Pairs up to the shorter list; a repeated key keeps the last value.
  void OnAfterDeserialize() {
    _dictionary.clear();
    const size_t n = std::min(keyData.size(), valueData.size());
    for (size_t i = 0; i < n; ++i) _dictionary[keyData[i]] = valueData[i];
  }
  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const auto& [k, v] : _dictionary) {
      keyData.push_back(k);
      valueData.push_back(v);
    }
  }

  const std::map<TKey, TValue>& Items() const { return _dictionary; }
  std::map<TKey, TValue>& Items() { return _dictionary; }
  bool Empty() const { return _dictionary.empty(); }
  const TValue* Find(const TKey& key) const {
    auto it = _dictionary.find(key);
    return it == _dictionary.end() ? nullptr : &it->second;
  }

 private:
  std::map<TKey, TValue> _dictionary;
};

}  // namespace Orbelwick::Sonvale
