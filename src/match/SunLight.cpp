/*
 * Steps through one palette on a game-time timer and leaves each blend to the tween; Restart
 * resets step, timer and palette together, so the first blend comes a full StepTime later.
 */
#include "match/SunLight.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweening.h"

void SunLight::Awake() {
  if (!LightSource) LightSource = GetComponent<engine::Light>();
}

void SunLight::Start() { Restart(); }

void SunLight::Restart() {
  _index = 0;
  _startTime = engine::Time::GameTime();
  _random = engine::Random::Range(0, 2);
}

void SunLight::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::O)) Restart();
  if (engine::Time::GameTime() - _startTime <= StepTime) return;
  _startTime = engine::Time::GameTime();
  const std::vector<engine::Color>& palette = _random == 1 ? ColorNight : ColorHot;
  // Past the last colour no new blend starts, which is what holds it.
  if (_index >= static_cast<int>(palette.size()) || !LightSource) return;
  engine::tween::ToColor(*LightSource, palette[_index], BlendTime);
  ++_index;
}
