#pragma once
// A dictionary enumerated in insertion order (the match's participant table is walked in the order
// the participants were registered). Small tables only: lookups are linear.
#include <utility>
#include <vector>

template <class TKey, class TValue>
class OrderedDictionary {
 public:
  using Entry = std::pair<TKey, TValue>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  // Adds or replaces; a replaced key keeps its position.
  void Set(const TKey& key, TValue value) {
    if (auto* v = Find(key)) {
      *v = std::move(value);
      return;
    }
    _entries.emplace_back(key, std::move(value));
  }
  // False when the key is already present (nothing changes).
  bool Add(const TKey& key, TValue value) {
    if (ContainsKey(key)) return false;
    _entries.emplace_back(key, std::move(value));
    return true;
  }
  bool Remove(const TKey& key) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
      if (it->first == key) {
        _entries.erase(it);
        return true;
      }
    return false;
  }
  TValue* Find(const TKey& key) {
    for (auto& e : _entries)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const TValue* Find(const TKey& key) const {
    for (auto& e : _entries)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool ContainsKey(const TKey& key) const { return Find(key) != nullptr; }
  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  void clear() { _entries.clear(); }

  iterator begin() { return _entries.begin(); }
  iterator end() { return _entries.end(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }

 private:
  std::vector<Entry> _entries;
};
