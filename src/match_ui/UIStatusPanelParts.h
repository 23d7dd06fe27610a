#pragma once
// Builds the objects of a boss or cash status panel under its root (part of the match HUD template).
#include <string>

#include "match_ui/UIMapObjectStatusPanel.h"

namespace statuspanel {
UIMapObjectStatusPanel::Parts BuildParts(engine::GameObject& root, const std::string& prefix);
}
