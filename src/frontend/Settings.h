#pragma once
// The settings panel (UI state "Settings", opened by name through the shared button): the music,
// effects, vibration and battery-saving switches (local preferences; the two sound ones through
// SoundSettings, whose event is this panel's OnSettingsChanged), the language buttons, the links
// (rate: the store page; support: a mail to the one support address) and home, which in a match
// leaves it 0.15 s later. Its whole state is one View.
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "sound/SoundSettings.h"

class GromButton;

class Settings : public engine::Component, public engine::Singleton<Settings> {
 public:
  static inline engine::Event<Enums::SettingType, bool>& OnSettingsChanged = SoundSettings::OnSettingsChanged;
  static constexpr const char* UIStateName = "Settings";
  static constexpr int LanguageCount = 5;
  static constexpr float MatchHomeDelay = 0.15f;
  // Where the support mail goes (setting "app.support_mail").
  static std::string SupportAddress();

  struct View {
    bool IsOpen = false;
    // Switch positions: 1 is the "off" side of every switch (battery saving: 1 while it is off).
    std::array<int, 4> Switches{};
    int FrameRate = 60;
    int Language = 0;
    bool operator==(const View&) const = default;
  };
  struct Parts {
    engine::GameObject* Panel = nullptr;
    std::array<GromButton*, 4> SwitchButtons{};  // music, effects, vibration, battery saving
    std::array<GromButton*, LanguageCount> LanguageButtons{};
    GromButton* Rate = nullptr;
    GromButton* Support = nullptr;
    GromButton* Home = nullptr;
  };

  // The frame rate when the panel starts (30 with battery saving on) and when the switch turns it on (45).
  static int StartFrameRate(bool batterySave) { return batterySave ? 30 : 60; }
  static int SwitchedFrameRate(bool batterySave) { return batterySave ? 45 : 60; }

  void Wire(const Parts& parts);
  void Open(GromButton* button);
  void Close(GromButton* button);
  void MusicStateChange(GromButton* button);
  void SFXStateChange(GromButton* button);
  void VibrationStateChange(GromButton* button);
  void BatterySaveStateChange(GromButton* button);
  void LanguageChange(int languageIndex);
  void RateButton(GromButton* button);
  void SupportButton(GromButton* button);
  void HomeButton(GromButton* button);
  void UpdateSettings();
  const View& GetView() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Draw();
  static void Feedback(GromButton* button);
  engine::Routine LeaveMatchDelayed();

  Parts _parts;
  View _view;
  engine::Subscriptions _presses;
};
