// The game, headless. For now: boots the engine, runs a scene for a number of frames and prints a
// short summary.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

int main(int argc, char** argv) {
  int frames = 600;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
  }
  engine::SceneManager::RegisterScene("Initialize", [](const engine::Scene&) { engine::GameObject::Create("Boot"); });
  engine::SceneManager::LoadScene("Initialize");
  engine::Engine::StepFrames(frames);
  std::printf("scene=%s frames=%lld time=%.3f objects=%zu\n", engine::SceneManager::GetActiveScene().Name.c_str(),
              static_cast<long long>(engine::Time::FrameCount()), engine::Time::GameTime(),
              engine::World::ObjectCount());
  return 0;
}
