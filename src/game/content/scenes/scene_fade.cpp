/*
 * Builds a black quad on a child of the UI camera and fades its alpha with two clips on the object
 * between them. The scene changer sits beside the animator and gets a reference to it, and each
 * clip ends with an event named for a finished fade. Fade-in is the entry clip, so a new scene
 * starts covered.
 */
#include "game/content/scenes/scene_fade.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/scene_changer.h"

namespace mr {

SceneChanger* CreateSceneFade(Camera& uiCamera) {
  GameObject* fade = GameObject::Create("SceneFade", &uiCamera.GetTransform());
  fade->SetLayer(Layers::UI);
  // Just past the near plane, in front of every other UI object.
  fade->transform.SetLocalPosition({0, 0, uiCamera.NearClipPlane() + 0.05f});
  // A child of its own, so that a clip can switch the quad off while the animator's object stays
  // active. Both clips find it by this name.
  GameObject* veil = GameObject::Create("Veil", &fade->transform);
  veil->SetLayer(Layers::UI);
  // Wider than any screen the orthographic view can show.
  float side = uiCamera.OrthographicSize() * 2 * 4;
  // An orthographic size of 5 shows 10 units of height and gives a side of 40.
  veil->transform.SetLocalScale({side, side, 1});
  MaterialPtr black = Material::Create("SceneFadeVeil", Color(0, 0, 0, 1), Shader::Unlit);
  black->SetBlendMode(BlendMode::Fade);
  black->SetRenderQueue(RenderQueue::OVERLAY);
  auto* renderer = veil->AddComponent<MeshRenderer>();
  renderer->Set(MeshPrimitives::Quad(), black);
  renderer->SetSortingOrder(1000);

  auto* animator = fade->AddComponent<Animator>();
  animator->AddClip(AnimationClip(SceneChanger::FADE_IN, SCENE_FADE_SECONDS)
                        .Child("Veil")
                        .Active(true)
                        .Alpha(1, 0)
                        .ActiveAt(SCENE_FADE_SECONDS, false)
                        .OnEnd("OnFadeInComplete"));
  // The veil is left active and black, so the old scene stays covered until it is replaced.
  animator->AddClip(AnimationClip(SceneChanger::FADE_OUT, SCENE_FADE_SECONDS)
                        .Child("Veil")
                        .Active(true)
                        .Alpha(0, 1)
                        .OnEnd("OnFadeOutComplete"));
  animator->SetEntryClip(SceneChanger::FADE_IN);
  auto* changer = fade->AddComponent<SceneChanger>();
  changer->animator = animator;
  return changer;
}

}  // namespace mr
