#pragma once
// A networked property of a NetworkBehaviour, declared as a member with its default:
//
//   net::Networked<int> RemainingGameTime{this, 180};
//   net::Networked<float> _speed{this, 2.5f};           // carried as thousandths
//   net::Networked<net::TickTimer> _destroyTimer{this};
//   net::Networked<net::NetworkString<32>> _name{this};
//   net::Networked<net::NetworkRef<Player>> _player{this};
//
// Floats (and Vector3 components) are stored as the wire carries them: rounded to thousandths.
#include <type_traits>

#include "platform/net/NetworkedBase.h"
#include "platform/net/WireFormat.h"

namespace net {

template <class T>
class Networked : public NetworkedBase {
 public:
  explicit Networked(NetworkBehaviour* owner, const T& defaultValue = T{})
      : NetworkedBase(owner), _default(WireValue(defaultValue)), _value(_default) {}

  const T& Get() const {
    CheckRead();
    return _value;
  }
  void Set(const T& value) {
    CheckWrite();
    _value = WireValue(value);
  }
  const T& Default() const { return _default; }
  void HashInto(StateHash& hash) const override { hash.Add(_value); }

  operator const T&() const { return Get(); }
  const T* operator->() const { return &Get(); }
  Networked& operator=(const T& value) {
    Set(value);
    return *this;
  }

  Networked& operator+=(const T& d) requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    Set(static_cast<T>(Get() + d));
    return *this;
  }
  Networked& operator-=(const T& d) requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    Set(static_cast<T>(Get() - d));
    return *this;
  }
  Networked& operator++() requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) { return *this += T{1}; }
  Networked& operator--() requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) { return *this -= T{1}; }

 private:
  void ResetToDefault() override { _value = _default; }
  T _default;
  T _value;
};

}  // namespace net
