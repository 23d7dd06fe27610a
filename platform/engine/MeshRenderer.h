#pragma once
// The renderers that draw a mesh: a plain one and a skinned (animated) one. Tools that change the
// materials of a model's meshes look for these kinds; sprites, particles and lines are other
// renderers.
#include "platform/engine/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {};

class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine
