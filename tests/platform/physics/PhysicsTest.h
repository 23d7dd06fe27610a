/*
 * Gives physics tests a shared fixture and helpers for building scenes. The engine is reset on
 * both sides of a test, so objects made by the helpers don't reach the next one. Sphere and Box
 * create a new object, place it, then add the collider and size it; Names turns query results into
 * text that can be compared.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

// A fresh engine and an empty physics world for every test.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  static physics::SphereCollider* Sphere(const std::string& name, const engine::Vector3& at, float radius,
                                         int layer = physics::LayerMask::Enemy) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(at);
    auto* c = go->AddComponent<physics::SphereCollider>();
    c->SetRadius(radius);
    return c;
  }
  static physics::BoxCollider* Box(const std::string& name, const engine::Vector3& at, const engine::Vector3& size,
                                   float yaw = 0, int layer = physics::LayerMask::Wall) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(at);
    go->GetTransform().SetYaw(yaw);
    auto* c = go->AddComponent<physics::BoxCollider>();
    c->SetSize(size);
    return c;
  }
  // Keeps the order of the hits, so a comparison checks order as well as content. A hit whose
  // object is gone gives "<gone>" instead of being dereferenced.
  static std::vector<std::string> Names(const std::vector<physics::Hit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.GameObject ? h.GameObject->GetName() : "<gone>");
    return out;
  }

  std::vector<physics::Hit> _hits;
};
