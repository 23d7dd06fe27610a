#pragma once
// The co-op manager as the area waves reach it. The manager installs itself while it exists; the
// spawn areas and the coin pool call it only then.
class Player;

class ICoopWaveHooks {
 public:
  virtual ~ICoopWaveHooks() = default;

  static ICoopWaveHooks* Current() { return _current; }
  static void Install(ICoopWaveHooks* hooks) { _current = hooks; }
  static void Uninstall(ICoopWaveHooks* hooks) {
    if (_current == hooks) _current = nullptr;
  }

  // Every area of the map is clear: the wave is over.
  virtual void RPC_CurrentWaveEnded() = 0;
  // What a dropped coin worth `amount` adds to the wave's coin pool: the current wave's coin reward,
  // or `amount` itself when there is no reward table.
  virtual int GetRewardForCurrentWave(int amount) = 0;
  // The coin boosters a hero bought in this match (each adds a tenth of the wave's dropped coins).
  virtual int CoinBoosterCount(Player* hero) const = 0;

 private:
  static inline ICoopWaveHooks* _current = nullptr;
};
