#include "heroes/FloatingTexts.h"

#include <algorithm>

// The end is exclusive: a text shown at 10 for 0.8 seconds is gone at 10.8. HasTarget keeps a text
// that never had a target apart from one whose target has vanished.
bool FloatingTexts::IsLive(const Slot& slot, double now) {
  if (now >= slot.Text.ShownAt + slot.Text.LifeTime) return false;
  if (!slot.HasTarget) return true;
  // A pooled target comes back as another enemy: its id tells the two apart.
  const net::NetworkObject* target = slot.Target.Get();
  return target && target->IsValid() && target->Id() == slot.TargetId;
}

const FloatingTexts::View& FloatingTexts::Show(View view, net::NetworkObject* target) {
  const double now = view.ShownAt;
  auto slot = std::find_if(_slots.begin(), _slots.end(), [now](const Slot& s) { return !IsLive(s, now); });
  // The pool grows only when every slot is live. Growth may move the slots, so use the returned
  // reference before the next Show or Clear.
  if (slot == _slots.end()) slot = _slots.insert(_slots.end(), Slot{});
  slot->Text = std::move(view);
  slot->HasTarget = target != nullptr;
  slot->Target = target;
  slot->TargetId = target ? target->Id() : net::NetworkId{};
  return slot->Text;
}

std::vector<FloatingTexts::View> FloatingTexts::Live(double now) const {
  std::vector<View> out;
  for (const Slot& s : _slots)
    if (IsLive(s, now)) out.push_back(s.Text);
  // Reuse breaks the slots' time order, hence the sort.
  std::stable_sort(out.begin(), out.end(), [](const View& a, const View& b) { return a.ShownAt < b.ShownAt; });
  return out;
}

float FloatingTexts::Alpha(const View& view, double now) {
  if (now >= view.ShownAt + view.LifeTime) return 0;
  if (!(view.AnimTime > 0)) return 1;
  return std::clamp(1.0f - static_cast<float>(now - view.ShownAt) / view.AnimTime, 0.0f, 1.0f);
}
