#pragma once
// Internal: a sequence's timeline of nested tweens and callbacks. Moving forward renders the items
// in start order, moving back (yoyo, restart rewind) in reverse order, so of two items that drive
// the same value the later one wins going forward and the earlier one going back.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/TweenCore.h"

namespace engine::detail {

class SequenceCore : public TweenCore {
 public:
  SequenceCore();

  struct Item {
    double Start = 0;
    std::shared_ptr<TweenCore> Tween;
    std::function<void()> Callback;
  };
  // False (and logged) when the sequence already started or the tween cannot be nested.
  bool AddTween(double start, const std::shared_ptr<TweenCore>& tween, bool updatesLastStart = true);
  bool AddCallback(double start, std::function<void()> fn);
  bool ExtendBy(double seconds);
  bool ShiftAll(double seconds);
  double LastStart() const { return _lastStart; }
  const std::vector<Item>& Items() const { return _items; }
  bool LifetimeOk() const override;

 protected:
  void Render(float eased, int loopOffset, bool jump) override;

 private:
  bool Editable(const char* what) const;
  void InsertSorted(Item item);
  std::vector<Item> _items;
  double _lastStart = 0;
  double _innerTime = -1;
  bool _innerRendered = false;
};

}  // namespace engine::detail
