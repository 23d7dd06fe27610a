#pragma once
#include <string>

// One of the HUD's warning panels.
class IWarningPanel {
 public:
  virtual ~IWarningPanel() = default;
  virtual void DisplayPanel(const std::string& info) = 0;
};
