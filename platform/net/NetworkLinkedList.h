#pragma once
// A networked list with a fixed capacity, declared as a member of a NetworkBehaviour:
//
//   net::NetworkLinkedList<PlayerProgress, 9> PlayersProgressList{this};
//
// Add at capacity is refused and logged: it never overwrites an element. Every spawn empties it.
#include <algorithm>
#include <vector>

#include "platform/net/NetworkedBase.h"
#include "platform/net/WireFormat.h"

namespace net {

template <class T, int N>
class NetworkLinkedList : public NetworkedBase {
  static_assert(N > 0);

 public:
  explicit NetworkLinkedList(NetworkBehaviour* owner) : NetworkedBase(owner) { _items.reserve(N); }

  static constexpr int Capacity() { return N; }
  void HashInto(StateHash& hash) const override {
    hash.AddInteger(static_cast<int64_t>(_items.size()));
    for (const T& item : _items) hash.Add(item);
  }
  int Count() const {
    CheckRead();
    return static_cast<int>(_items.size());
  }
  // False (and an error in the log) when the list is full.
  bool Add(const T& value) {
    CheckWrite();
    if (static_cast<int>(_items.size()) >= N) {
      ReportListFull(N);
      return false;
    }
    _items.push_back(WireValue(value));
    return true;
  }
  // Removes the first element equal to value.
  bool Remove(const T& value) {
    CheckWrite();
    auto it = std::find(_items.begin(), _items.end(), value);
    if (it == _items.end()) return false;
    _items.erase(it);
    return true;
  }
  bool Contains(const T& value) const { return IndexOf(value) >= 0; }
  int IndexOf(const T& value) const {
    CheckRead();
    auto it = std::find(_items.begin(), _items.end(), value);
    return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
  }
  // Out of range: logged, and a default value.
  const T& Get(int index) const {
    CheckRead();
    if (index < 0 || index >= static_cast<int>(_items.size())) {
      ReportIndexOutOfRange(index, static_cast<int>(_items.size()));
      static const T none{};
      return none;
    }
    return _items[index];
  }
  const T& operator[](int index) const { return Get(index); }
  // Out of range: logged and ignored.
  void Set(int index, const T& value) {
    CheckWrite();
    if (index < 0 || index >= static_cast<int>(_items.size())) {
      ReportIndexOutOfRange(index, static_cast<int>(_items.size()));
      return;
    }
    _items[index] = WireValue(value);
  }
  void Clear() {
    CheckWrite();
    _items.clear();
  }

  auto begin() const {
    CheckRead();
    return _items.begin();
  }
  auto end() const { return _items.end(); }

 private:
  void ResetToDefault() override { _items.clear(); }
  std::vector<T> _items;
};

}  // namespace net
