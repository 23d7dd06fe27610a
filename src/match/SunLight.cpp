#include "match/SunLight.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweening.h"

void SunLight::Awake() {
  if (!_light) _light = GetComponent<engine::Light>();
}

void SunLight::Start() { Restart(); }

void SunLight::Restart() {
  _index = 0;
  _startTime = engine::Time::GameTime();
  _random = engine::Random::Range(0, 2);
}

void SunLight::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::O)) Restart();
  if (engine::Time::GameTime() - _startTime <= _time) return;
  _startTime = engine::Time::GameTime();
  const std::vector<engine::Color>& palette = _random == 1 ? _colorNight : _colorHot;
  if (_index >= static_cast<int>(palette.size()) || !_light) return;
  engine::tween::ToColor(*_light, palette[_index], _animTime);
  ++_index;
}
