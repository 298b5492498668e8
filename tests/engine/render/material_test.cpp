/*
 * Checks the render state a material takes from its blend mode and shader, and how copies stay
 * apart from their source. SetBlendMode is judged by the properties, keywords and queue it leaves
 * behind. The last test follows a renderer from shared materials to instances of its own, which
 * the first call to Materials() creates.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace mr {
namespace {

TEST(MaterialTest, BlendModesSetPropertiesKeywordsAndQueue) {
  struct Row {
    BlendMode mode;
    int src, dst, zwrite;
    bool alphaTest, alphaBlend, premultiply;
    int queue;
    bool transparent;
  };
  const Row rows[] = {
      {BlendMode::Opaque, 1, 0, 1, false, false, false, -1, false},
      {BlendMode::Cutout, 1, 0, 1, true, false, false, 2450, false},
      {BlendMode::Fade, 5, 10, 0, false, true, false, 3000, true},
      {BlendMode::Transparent, 1, 10, 0, false, false, true, 3000, true},
  };
  for (const Row& row : rows) {
    // Start from a different mode so stale keywords would show.
    Material m("M");
    // The queue must be replaced too: the Opaque row passes through Fade, so 3000 has to go back
    // to -1.
    m.SetBlendMode(row.mode == BlendMode::Fade ? BlendMode::Transparent : BlendMode::Fade);
    m.SetBlendMode(row.mode);
    EXPECT_EQ(m.GetInt("_SrcBlend"), row.src);
    EXPECT_EQ(m.GetInt("_DstBlend"), row.dst);
    EXPECT_EQ(m.GetInt("_ZWrite"), row.zwrite);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), row.alphaTest);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), row.alphaBlend);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), row.premultiply);
    EXPECT_EQ(m.GetRenderQueue(), row.queue);
    EXPECT_EQ(m.IsTransparent(), row.transparent);
    EXPECT_EQ(m.GetBlendMode(), row.mode);
  }
}

TEST(MaterialTest, AnUnknownBlendModeChangesNothing) {
  Material m("M");
  m.SetBlendMode(BlendMode::Fade);
  // 7 matches none of the modes in the table above; the mode and queue set by Fade must both
  // survive it.
  m.SetBlendMode(static_cast<BlendMode>(7));
  EXPECT_EQ(m.GetBlendMode(), BlendMode::Fade);
  EXPECT_EQ(m.GetRenderQueue(), 3000);
}

TEST(MaterialTest, ShaderDecidesTheDefaultQueueAndBlending) {
  Material standard("A"), sprite("B", Shader::Sprite);
  EXPECT_EQ(standard.EffectiveRenderQueue(), RenderQueue::GEOMETRY);
  EXPECT_EQ(sprite.EffectiveRenderQueue(), RenderQueue::TRANSPARENT);
  // No blend mode was set on the sprite, so its blending and depth writing come from the shader
  // alone.
  EXPECT_EQ(sprite.SrcBlend(), 5);
  EXPECT_FALSE(sprite.ZWrite());
  EXPECT_TRUE(standard.ZWrite());
  // The queue alone makes a material count as transparent; its blend mode is untouched here.
  standard.SetRenderQueue(3100);
  EXPECT_TRUE(standard.IsTransparent());
}

TEST(MaterialTest, InstancesCopyEverythingButAreSeparate) {
  MaterialPtr light = Material::Create("Light", Color::Yellow());
  light->EnableKeyword("_EMISSION");
  light->SetEmissionColor(Color(1, 1, 0));
  // Set directly rather than through a blend mode, and unlike the standard shader's default of
  // writing depth, so the copy can only match by carrying the property over.
  light->SetInt("_ZWrite", 0);
  MaterialPtr copy = Material::Instantiate(*light);
  EXPECT_EQ(copy->Name(), "Light (Instance)");
  EXPECT_NE(copy->Serial(), light->Serial());
  EXPECT_TRUE(copy->EmissionEnabled());
  EXPECT_EQ(copy->GetInt("_ZWrite"), 0);
  // Changing the copy's colour and keyword shows that neither is shared with the source.
  copy->SetColor(Color::Red());
  copy->DisableKeyword("_EMISSION");
  EXPECT_EQ(light->GetColor(), Color::Yellow());
  EXPECT_TRUE(light->EmissionEnabled());
}

TEST(MaterialTest, RendererMakesItsOwnInstancesOnce) {
  Engine engine;
  MaterialPtr shared = Material::Create("Body");
  GameObject* a = GameObject::Create("A");
  auto* r = a->AddComponent<MeshRenderer>();
  r->SetSharedMaterials({shared, shared});
  // Has to come before Materials(), since that call makes the instances.
  EXPECT_FALSE(r->HasMaterialInstances());
  const auto& list = r->Materials();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[0], shared);
  // Holding the pointer lets the later calls be compared with the first instance; a second round
  // of copying would give a different one.
  MaterialPtr first = list[0];
  EXPECT_EQ(r->Materials()[0], first);  // made once
  EXPECT_EQ(r->GetMaterial(), first);
  EXPECT_EQ(r->SharedMaterials()[0], first);  // the renderer now draws with its instances
}

}  // namespace
}  // namespace mr
