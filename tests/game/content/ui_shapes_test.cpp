// A panel's drop shadow under an opaque face is drawn as the band that the face leaves in view:
// sampled over the whole shadow, the band covers every point of the shadow outside the face
// exactly once (a translucent shadow covered twice would darken) and nothing beyond the shadow.
// A translucent face keeps its whole shadow, which shows through it.
#include "game/content/art/ui_shapes.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/ui_style.h"
#include "game/content/templates/ui_widgets.h"

namespace mr {
namespace {

/// How many of the mesh's triangles hold the point (x, y), the mesh moved up by lift.
int Covering(const Mesh& mesh, float x, float y, float lift = 0) {
  const auto& v = mesh.Vertices();
  const auto& idx = mesh.Indices();
  int count = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    auto side = [&](const Vec3& p, const Vec3& q) {
      return (q.x - p.x) * (y - lift - p.y) - (q.y - p.y) * (x - p.x);
    };
    float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) ++count;
  }
  return count;
}

TEST(UiShapesTest, AShadowRimIsTheShadowLeftInViewByTheFace) {
  struct Case {
    const char* what;
    float width, height, radius, drop;
    float mostShare;  // of the shadow's points that the rim may cover
  };
  const Case cases[] = {
      {"a dialog card", 8.6f, 6.2f, 0.34f, 0.08f, 0.03f},
      {"round corners", 2.0f, 1.0f, 0.3f, 0.06f, 0.12f},
      {"square corners", 3.0f, 2.0f, 0.0f, 0.08f, 0.08f},
      {"a pill with round ends: the whole shadow", 2.0f, 1.0f, 0.5f, 0.06f, 1.0f},
      {"a strip thinner than its drop: the whole shadow", 1.0f, 0.16f, 0.05f, 0.08f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshPtr panel = UiShapes::Panel(c.width, c.height, c.radius);
    MeshPtr rim = UiShapes::ShadowRim(c.width, c.height, c.radius, c.drop);
    int inShadow = 0, inRim = 0, holes = 0, spills = 0, doubled = 0;
    // Off the grid of the shapes' corners, so that no sample lies on an edge.
    const int STEPS = 240;
    for (int j = 0; j < STEPS; ++j) {
      for (int i = 0; i < STEPS; ++i) {
        float x = (-0.55f + 1.1f * (static_cast<float>(i) + 0.37f) / STEPS) * c.width;
        float y = (-0.55f + 1.1f * (static_cast<float>(j) + 0.61f) / STEPS) * c.height;
        bool shadow = Covering(*panel, x, y) > 0;
        bool face = Covering(*panel, x, y, c.drop) > 0;
        int covered = Covering(*rim, x, y);
        inShadow += shadow;
        inRim += covered > 0;
        if (shadow && !face && covered == 0) ++holes;
        if (!shadow && covered > 0) ++spills;
        if (covered > 1) ++doubled;
      }
    }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(spills, 0);
    EXPECT_EQ(doubled, 0);
    ASSERT_GT(inShadow, 0);
    EXPECT_LE(static_cast<float>(inRim), c.mostShare * static_cast<float>(inShadow));
  }
}

TEST(UiShapesTest, OnlyAnOpaqueFaceHidesMostOfItsPanelsShadow) {
  Engine engine;
  GameObject* root = GameObject::Create("Root");
  auto shadowMesh = [&](const char* name, const Color& color) {
    GameObject* panel = CreatePanel(&root->transform, name, {4, 3, 0}, color, UiStyle::PANEL_RADIUS, true);
    Transform* shadow = panel->transform.Find(std::string(name) + "Shadow");
    return shadow ? shadow->GetGameObject()->GetComponent<MeshRenderer>()->GetMesh() : nullptr;
  };
  MeshPtr opaque = shadowMesh("Card", UiStyle::SAND);
  MeshPtr translucent = shadowMesh("Hud", Color::FromHex(0x1B2030, 0.82f));
  ASSERT_TRUE(opaque && translucent);
  EXPECT_EQ(opaque, UiShapes::ShadowRim(4, 3, UiStyle::PANEL_RADIUS, UiStyle::SHADOW_DROP));
  EXPECT_EQ(translucent, UiShapes::Panel(4, 3, UiStyle::PANEL_RADIUS));
}

}  // namespace
}  // namespace mr
