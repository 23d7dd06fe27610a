#pragma once
// Static multicast events. A raise goes over a snapshot of the listeners taken at the raise, so
// subscribing or unsubscribing during a raise is safe: a listener removed during the raise is not
// called afterwards, one added during it waits for the next raise. A listener bound to an owner
// object is skipped (and dropped) once that owner is destroyed. Subscribe returns an RAII handle.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
  Subscription(Subscription&& o) noexcept : _unsubscribe(std::exchange(o._unsubscribe, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      _unsubscribe = std::exchange(o._unsubscribe, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  void Reset() {
    if (_unsubscribe) std::exchange(_unsubscribe, nullptr)();
  }
  bool Active() const { return static_cast<bool>(_unsubscribe); }

 private:
  std::function<void()> _unsubscribe;
};

// A bag of subscriptions: filled in OnEnable / Spawned, cleared in OnDisable / Despawned.
class Subscriptions {
 public:
  Subscriptions& operator+=(Subscription s) {
    _items.push_back(std::move(s));
    return *this;
  }
  void Clear() { _items.clear(); }
  size_t Size() const { return _items.size(); }

 private:
  std::vector<Subscription> _items;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : _core(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler h) { return Add(std::move(h), nullptr); }
  // Bound to an owner: skipped once the owner is destroyed, even if the subscription lives on.
  [[nodiscard]] Subscription Subscribe(const Object* owner, Handler h) { return Add(std::move(h), owner); }

  void Raise(Args... args) const {
    // The event may be destroyed by a handler; listeners removed during the raise are only marked,
    // and erased once the outermost raise ends, so none is freed while it runs.
    std::shared_ptr<Core> core = _core;
    ++core->Raising;
    struct EndRaise {
      Core& C;
      ~EndRaise() {
        --C.Raising;
        C.Compact();
      }
    } end{*core};
    const size_t n = core->Listeners.size();  // a listener added now waits for the next raise
    for (size_t i = 0; i < n; ++i) {
      Listener* l = core->Listeners[i].get();
      if (!l->Alive) continue;
      if (l->HasOwner && !detail::HandleTable::Get(l->OwnerIndex, l->OwnerGeneration)) {
        l->Alive = false;
        core->Dirty = true;
        continue;
      }
      l->Fn(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  size_t ListenerCount() const {
    return static_cast<size_t>(
        std::count_if(_core->Listeners.begin(), _core->Listeners.end(), [](auto& l) { return l->Alive; }));
  }
  void Clear() {
    for (auto& l : _core->Listeners) l->Alive = false;
    _core->Dirty = true;
    _core->Compact();
  }

 private:
  struct Listener {
    Handler Fn;
    bool Alive = true;
    bool HasOwner = false;
    uint32_t OwnerIndex = 0, OwnerGeneration = 0;
  };
  struct Core {
    std::vector<std::shared_ptr<Listener>> Listeners;
    int Raising = 0;
    bool Dirty = false;
    void Compact() {
      if (Raising > 0 || !Dirty) return;
      std::erase_if(Listeners, [](const std::shared_ptr<Listener>& l) { return !l->Alive; });
      Dirty = false;
    }
  };

  Subscription Add(Handler h, const Object* owner) {
    auto l = std::make_shared<Listener>();
    l->Fn = std::move(h);
    if (owner) {
      l->HasOwner = true;
      l->OwnerIndex = owner->HandleIndex();
      l->OwnerGeneration = owner->HandleGeneration();
    }
    _core->Listeners.push_back(l);
    std::weak_ptr<Core> weakCore = _core;
    std::weak_ptr<Listener> weakL = l;
    return Subscription([weakCore, weakL] {
      auto lp = weakL.lock();
      if (!lp) return;
      lp->Alive = false;
      if (auto c = weakCore.lock()) {
        c->Dirty = true;
        c->Compact();
      }
    });
  }

  std::shared_ptr<Core> _core;
};

}  // namespace engine
