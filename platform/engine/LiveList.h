#pragma once
// Internal: the live (active and enabled) instances of one kind, in a caller-given order (creation
// order for the engine's per-frame passes), kept up to date as instances become live or stop being
// live, so a pass never looks at disabled or pooled ones. During a pass, one that stops being live
// leaves a hole and is not visited; one that becomes live waits for the next pass.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::detail {

template <class T>
class LiveList {
 public:
  // Files or unfiles the item under its key (unique per item, fixed while it is filed).
  void Set(T* item, uint64_t key, bool live) {
    if (live)
      Add(item, key);
    else
      Remove(item, key);
  }
  void Add(T* item, uint64_t key) {
    if (_passes > 0) {
      // A hole under the key (it stopped being live earlier in this pass) is dropped after it.
      const Entry* filed = Find(_items, key);
      if ((filed == nullptr || filed->Item == nullptr) && Find(_added, key) == nullptr) Insert(_added, {key, item});
      return;
    }
    if (Find(_items, key) == nullptr) Insert(_items, {key, item});
  }
  void Remove(T* item, uint64_t key) {
    if (Entry* e = Find(_added, key); e && e->Item == item) _added.erase(_added.begin() + (e - _added.data()));
    Entry* e = Find(_items, key);
    if (!e || e->Item != item) return;
    if (_passes > 0) {
      e->Item = nullptr;
      _holes = true;
    } else {
      _items.erase(_items.begin() + (e - _items.data()));
    }
  }
  template <class F>
  void ForEach(F&& f) {
    ++_passes;
    for (size_t i = 0; i < _items.size(); ++i)
      if (T* item = _items[i].Item) f(*item);
    if (--_passes == 0) Settle();
  }
  // Stops a pass early (the caller's loop ends before every item was visited).
  template <class F>
  void ForEachWhile(F&& f) {
    ++_passes;
    for (size_t i = 0; i < _items.size(); ++i)
      if (T* item = _items[i].Item)
        if (!f(*item)) break;
    if (--_passes == 0) Settle();
  }
  // As ForEachWhile; after its visit, an item still filed for which `drop` holds leaves the list
  // (one that was unfiled during its visit, perhaps freed, is never looked at again).
  template <class F, class Drop>
  void ForEachWhile(F&& f, Drop&& drop) {
    ++_passes;
    for (size_t i = 0; i < _items.size(); ++i)
      if (T* item = _items[i].Item) {
        const bool more = f(*item);
        if (_items[i].Item == item && drop(*item)) {
          _items[i].Item = nullptr;
          _holes = true;
        }
        if (!more) break;
      }
    if (--_passes == 0) Settle();
  }
  size_t Count() const { return _items.size() + _added.size(); }
  bool Contains(const T* item, uint64_t key) const {
    auto has = [&](const std::vector<Entry>& v) {
      auto it = LowerBound(v, key);
      return it != v.end() && it->Key == key && it->Item == item;
    };
    return has(_items) || has(_added);
  }
  void Clear() {
    _items.clear();
    _added.clear();
    _holes = false;
  }

 private:
  struct Entry {
    uint64_t Key;
    T* Item;
  };
  static typename std::vector<Entry>::const_iterator LowerBound(const std::vector<Entry>& v, uint64_t key) {
    return std::lower_bound(v.begin(), v.end(), key, [](const Entry& e, uint64_t k) { return e.Key < k; });
  }
  static Entry* Find(std::vector<Entry>& v, uint64_t key) {
    auto it = std::lower_bound(v.begin(), v.end(), key, [](const Entry& e, uint64_t k) { return e.Key < k; });
    return it != v.end() && it->Key == key ? &*it : nullptr;
  }
  static void Insert(std::vector<Entry>& v, Entry e) {
    // Most additions are the newest instance.
    if (v.empty() || v.back().Key < e.Key) {
      v.push_back(e);
      return;
    }
    auto it = std::lower_bound(v.begin(), v.end(), e.Key, [](const Entry& x, uint64_t k) { return x.Key < k; });
    v.insert(it, e);
  }
  void Settle() {
    if (_holes) {
      std::erase_if(_items, [](const Entry& e) { return e.Item == nullptr; });
      _holes = false;
    }
    for (const Entry& e : _added) Insert(_items, e);
    _added.clear();
  }

  std::vector<Entry> _items;
  std::vector<Entry> _added;  // became live during a pass
  int _passes = 0;
  bool _holes = false;
};

}  // namespace engine::detail
