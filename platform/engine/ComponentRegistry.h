#pragma once
// Internal: the live instances of one component kind, in creation order, for systems that advance
// them every frame. Removal during a pass leaves a hole that is closed after the pass; instances
// added during a pass wait for the next one.
#include <algorithm>
#include <vector>

namespace engine::detail {

template <class T>
class ComponentRegistry {
 public:
  void Add(T* item) { _items.push_back(item); }
  void Remove(T* item) {
    auto it = std::find(_items.begin(), _items.end(), item);
    if (it == _items.end()) return;
    if (_passes > 0) {
      *it = nullptr;
      _holes = true;
    } else {
      _items.erase(it);
    }
  }
  template <class F>
  void ForEach(F&& f) {
    ++_passes;
    size_t n = _items.size();
    for (size_t i = 0; i < n; ++i)
      if (T* item = _items[i]) f(*item);
    if (--_passes == 0 && _holes) {
      std::erase(_items, nullptr);
      _holes = false;
    }
  }
  const std::vector<T*>& Items() const { return _items; }

 private:
  std::vector<T*> _items;
  int _passes = 0;
  bool _holes = false;
};

}  // namespace engine::detail
