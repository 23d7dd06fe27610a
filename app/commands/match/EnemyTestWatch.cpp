// The enemy test scene in `game match --mode AdvancedTry`: once the match has started, the driver
// presses the scene's buttons the way a developer would (through every enemy, one made larger and
// smaller, the hero's attacks off and on, the hero switched) and prints what the scene shows.
#include <cstdio>
#include <string>
#include <vector>

#include "MatchWatch.h"
#include "devtools/EnemyTestManager.h"
#include "platform/engine/Numbers.h"
#include "records/PlayerPrefsManager.h"

namespace {

class EnemyTestWatch : public MatchWatch {
 public:
  void Frame(MatchRun& run) override {
    if (run.Mode != Enums::GameMode::AdvancedTry || !run.Started || _done) return;
    // The enemies are placed at the start; the scene is looked at a few frames later.
    if (++_frames < 5) return;
    _done = true;
    EnemyTestManager* m = EnemyTestManager::Instance();
    if (!m) {
      _lines.push_back("no enemy test manager in the scene");
      run.StopRequested = true;
      return;
    }
    _lines.push_back("Enemies listed: " + std::to_string(m->EnemyInformationLists.size()));
    const size_t count = m->EnemyInformationLists.size();
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) m->NextEnemyButton();
      _lines.push_back("  #" + std::to_string(m->EnemyIndex) + " " + m->NameText() + ", scale " + m->ScaleText());
    }
    m->NextEnemyButton();
    _lines.push_back("Next at the last enemy keeps #" + std::to_string(m->EnemyIndex));
    m->BigEnemyButton();
    m->BigEnemyButton();
    _lines.push_back("Larger twice: " + m->NameText() + " scale " + m->ScaleText());
    for (int i = 0; i < 4; ++i) m->SmallEnemyButton();
    _lines.push_back("Smaller four times: scale " + m->ScaleText());
    m->PlayerAttackEnableControlButton();
    _lines.push_back(std::string("Hero attacks: ") + (m->IsPlayerAttackDisabled ? "off" : "on"));
    m->PlayerAttackEnableControlButton();
    _lines.push_back(std::string("Hero attacks: ") + (m->IsPlayerAttackDisabled ? "off" : "on"));
    int before = PlayerPrefsManager::SelectedPlayer();
    m->ChangeCharacter();
    _lines.push_back("Hero switched: " + std::to_string(before) + " -> " +
                     std::to_string(PlayerPrefsManager::SelectedPlayer()) + " (of " +
                     std::to_string(EnemyTestManager::HeroCount()) + ")");
    _lines.push_back("FightStick meshes hidden: " + std::to_string(m->FightStickList.size()));
    run.StopRequested = true;
  }

  void Report(MatchRun& run) override {
    if (run.Mode != Enums::GameMode::AdvancedTry) return;
    std::printf("Enemy test scene:\n");
    if (_lines.empty()) std::printf("  the match did not start\n");
    for (const std::string& line : _lines) std::printf("  %s\n", line.c_str());
  }

 private:
  int _frames = 0;
  bool _done = false;
  std::vector<std::string> _lines;
};

}  // namespace

MATCH_WATCH("enemy-test", 90, EnemyTestWatch);
