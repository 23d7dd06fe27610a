#pragma once
// Remote calls. A remote call is a member function of a NetworkBehaviour named RPC_..., whose body
// starts by routing itself:
//
//   void EnemyDamageTakenText::RPC_InitText(int damage) {
//     if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_InitText, damage)) return;
//     // the body: runs on every target peer, with the arguments as the wire carries them
//   }
//
// Calling obj->RPC_InitText(5) routes the call: the declared sender is checked against the sending
// peer (the local one, or an RpcSenderScope's) and a peer that may not send it is refused and
// logged; float arguments and vector components are rounded to thousandths as the wire would; the
// body then runs at once on this peer when this peer is a target. With one peer there is nobody
// else to deliver to. A call on an object that is not spawned is dropped and logged.
#include <type_traits>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/net/RpcSources.h"
#include "platform/net/WireFormat.h"

namespace net {

class NetworkBehaviour;

namespace detail {
template <auto Method>
struct RpcKey {
  static inline const char Tag = 0;
};

template <class P, class A>
decltype(auto) WireArg(A&& a) {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_floating_point_v<D>)
    return static_cast<D>(Quantize(static_cast<float>(a)));
  else if constexpr (std::is_same_v<D, engine::Vector3>)
    return Quantize(static_cast<engine::Vector3>(a));
  else
    return std::forward<A>(a);
}

template <class M>
struct RpcMethod;
template <class C, class... P>
struct RpcMethod<void (C::*)(P...)> {
  using Class = C;
  static constexpr size_t Arity = sizeof...(P);
  template <auto M, class... A>
  static void Invoke(C* self, A&&... a) {
    (self->*M)(WireArg<P>(std::forward<A>(a))...);
  }
};

// True when this call is the delivery that the routing below started: the body should run.
bool RpcEnterBody(const void* self, const void* key);
// Checks the sender and answers whether the body runs on this peer (logs refusals).
bool RpcRoute(NetworkBehaviour* self, RpcSources sources, RpcTargets targets, const char* name);
void RpcPushDelivery(const void* self, const void* key);
void RpcPopDelivery();
}  // namespace detail

// True when the call was routed (the caller returns); false inside the delivery (the body runs).
template <auto Method, class Self, class... Args>
bool RpcCall(Self* self, RpcSources sources, RpcTargets targets, const char* name, Args&&... args) {
  using M = detail::RpcMethod<decltype(Method)>;
  using C = typename M::Class;
  static_assert(std::is_base_of_v<NetworkBehaviour, C>, "remote calls are members of a NetworkBehaviour");
  static_assert(sizeof...(Args) == M::Arity, "a remote call passes every argument");
  C* target = self;
  const void* key = &detail::RpcKey<Method>::Tag;
  if (detail::RpcEnterBody(target, key)) return false;
  if (!detail::RpcRoute(target, sources, targets, name)) return true;
  detail::RpcPushDelivery(target, key);
  try {
    M::template Invoke<Method>(target, std::forward<Args>(args)...);
  } catch (...) {
    detail::RpcPopDelivery();
    throw;
  }
  detail::RpcPopDelivery();
  return true;
}

}  // namespace net

#define NET_RPC(sources, targets, method, ...)                                           \
  (::net::RpcCall<&std::remove_cvref_t<decltype(*this)>::method>(this, sources, targets, \
                                                                 #method __VA_OPT__(, ) __VA_ARGS__))
