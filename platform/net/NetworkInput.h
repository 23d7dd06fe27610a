#pragma once
// One participant's input of one tick: any trivially copyable input struct, set by OnInput and read
// with TryGet of the same type.
#include <cstring>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace net {

class NetworkInput {
 public:
  template <class T>
  void Set(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "network input must be a plain struct");
    _type = std::type_index(typeid(T));
    _bytes.resize(sizeof(T));
    std::memcpy(_bytes.data(), &value, sizeof(T));
    _hasValue = true;
  }
  template <class T>
  bool TryGet(T& out) const {
    static_assert(std::is_trivially_copyable_v<T>, "network input must be a plain struct");
    if (!_hasValue || _type != std::type_index(typeid(T))) return false;
    std::memcpy(&out, _bytes.data(), sizeof(T));
    return true;
  }
  bool HasValue() const { return _hasValue; }
  void Clear() { _hasValue = false; }

 private:
  std::type_index _type = std::type_index(typeid(void));
  std::vector<unsigned char> _bytes;
  bool _hasValue = false;
};

}  // namespace net
