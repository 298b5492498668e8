/*
 * Checks the built-in primitive shapes, the builder that joins shapes into one mesh, and the
 * repair of bad index lists. The parameterised suite runs one body over a table of shapes, so a
 * new primitive is covered by adding a row with its triangle count. The other tests take shapes
 * from MeshPrimitives, pass them through MeshBuilder with a matrix, colour and sub-mesh index, and
 * read the result back as vertices, indices, counts and bounds.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/mesh_primitives.h"

namespace mr {
namespace {

struct Primitive {
  // Becomes the test's name suffix, so it has to be unique and free of spaces or punctuation. It
  // also selects the flat shapes that skip the inward-facing check.
  const char* name;
  // Called from the test body, so no mesh is built while the suite is being registered.
  std::function<MeshPtr()> make;
  uint32_t triangles;
};

class PrimitiveTest : public ::testing::TestWithParam<Primitive> {};

TEST_P(PrimitiveTest, FacesPointOutwardsAndFitTheUnitBox) {
  MeshPtr mesh = GetParam().make();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->TriangleCount(), GetParam().triangles);
  const Bounds& b = mesh->GetBounds();
  EXPECT_LE(b.Max().x, 0.5f + 1e-5f);
  EXPECT_GE(b.Min().y, -0.5f - 1e-5f);
  const auto& v = mesh->Vertices();
  const auto& idx = mesh->Indices();
  Vec3 centre = b.center;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vertex &a = v[idx[i]], &c1 = v[idx[i + 1]], &c2 = v[idx[i + 2]];
    Vec3 wound = Vec3::Cross(c1.position - a.position, c2.position - a.position);
    // Clockwise seen from the front: the winding agrees with the stored normal.
    EXPECT_GT(Vec3::Dot(wound, a.normal), 0) << GetParam().name << " triangle " << i / 3;
    // A normal can agree with its winding while both point inwards, so the triangle's centroid is
    // also compared with the centre of the bounds. A flat shape has its centre in its own plane,
    // where the product is about zero and tells nothing.
    Vec3 mid = (a.position + c1.position + c2.position) / 3.0f;
    if (std::string(GetParam().name) != "Quad" && std::string(GetParam().name) != "Disc" &&
        std::string(GetParam().name) != "Plane") {
      EXPECT_GT(Vec3::Dot(mid - centre, a.normal), -1e-5f) << GetParam().name << " faces inwards";
    }
  }
}

// The counts are written as sums of parts: Cylinder(8) has 8 sides of two triangles and two caps
// of 8 - 2 = 6, so 28 in all.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveTest,
    ::testing::Values(Primitive{"Box", [] { return MeshPrimitives::Box(); }, 12},
                      Primitive{"BevelledBox", [] { return MeshPrimitives::BevelledBox(0.1f); }, 6 * 2 + 12 * 2 + 8},
                      Primitive{"Cylinder", [] { return MeshPrimitives::Cylinder(8); }, 8 * 2 + 2 * 6},
                      Primitive{"Plane", [] { return MeshPrimitives::Plane(2); }, 8},
                      Primitive{"Quad", [] { return MeshPrimitives::Quad(); }, 2},
                      Primitive{"Wedge", [] { return MeshPrimitives::Wedge(); }, 8},
                      Primitive{"Disc", [] { return MeshPrimitives::Disc(6); }, 4},
                      Primitive{"Sphere", [] { return MeshPrimitives::Sphere(8); }, 8 * 2 + 8 * 2 * 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshPrimitivesTest, TheSameShapeIsOneSharedMesh) {
  EXPECT_EQ(MeshPrimitives::Box(), MeshPrimitives::Box());
  EXPECT_EQ(MeshPrimitives::Cylinder(12), MeshPrimitives::Cylinder(12));
  EXPECT_NE(MeshPrimitives::Cylinder(12), MeshPrimitives::Cylinder(16));
  EXPECT_EQ(MeshPrimitives::BevelledBox(0), MeshPrimitives::Box());
  EXPECT_EQ(MeshPrimitives::Box()->GetBounds().size, Vec3(1, 1, 1));
}

TEST(MeshPrimitivesTest, QuadAndDiscFaceTheUiCamera) {
  // The UI camera looks along +z, so UI shapes face -z.
  for (const MeshPtr& m : {MeshPrimitives::Quad(), MeshPrimitives::Disc()}) {
    for (const Vertex& v : m->Vertices())
      EXPECT_EQ(v.normal, Vec3(0, 0, -1)) << m->Name();
  }
  for (const Vertex& v : MeshPrimitives::Plane()->Vertices())
    EXPECT_EQ(v.normal, Vec3(0, 1, 0));
}

TEST(MeshBuilderTest, PartsAreMovedPaintedAndSplitIntoSubMeshes) {
  MeshBuilder builder;
  builder.Add(*MeshPrimitives::Box(), Mat4::TRS({0, 1, 0}, Quat(), {2, 1, 4}), Color::Red(), 0);
  builder.Add(*MeshPrimitives::Cylinder(8), Mat4::TRS({1, 0, 0}, Quat::Euler(0, 0, 90), {0.5f, 0.2f, 0.5f}),
              Color::Black(), 2);
  MeshPtr car = builder.Build("Car");
  // Only indices 0 and 2 were used, so the count is the highest index plus one and sub-mesh 1
  // exists but is empty. An index past the end, such as 7 below, counts zero triangles.
  ASSERT_EQ(car->SubMeshCount(), 3u);
  EXPECT_EQ(car->TriangleCount(0), 12u);
  EXPECT_EQ(car->TriangleCount(1), 0u);
  EXPECT_EQ(car->TriangleCount(2), 28u);
  EXPECT_EQ(car->TriangleCount(7), 0u);
  // The box is one unit high and centred on y = 1, so its top is 1 + 0.5; its length of 4 along z
  // reaches 2.
  EXPECT_NEAR(car->GetBounds().Max().y, 1.5f, 1e-5);
  EXPECT_NEAR(car->GetBounds().Max().z, 2.0f, 1e-5);
  EXPECT_EQ(car->Vertices().front().color, Color::Red());
}

TEST(MeshBuilderTest, MirroredPartsStillFaceOutwards) {
  MeshBuilder builder;
  // A scale of -1 on one axis turns clockwise triangles anticlockwise, so the winding has to be
  // reversed for it to agree with the normals again.
  builder.Add(*MeshPrimitives::Wedge(), Mat4::TRS({}, Quat(), {-1, 1, 1}));
  MeshPtr mesh = builder.Build("Mirrored");
  const auto& v = mesh->Vertices();
  const auto& idx = mesh->Indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vec3 wound = Vec3::Cross(v[idx[i + 1]].position - v[idx[i]].position, v[idx[i + 2]].position - v[idx[i]].position);
    EXPECT_GT(Vec3::Dot(wound, v[idx[i]].normal), 0);
  }
}

TEST(MeshTest, IndicesOutsideTheVerticesAreRepaired) {
  Mesh mesh;
  std::vector<Vertex> vertices(3);
  // The triangle holding 99 is kept with its index brought into range, which is why two triangles
  // remain rather than one.
  mesh.SetGeometry(vertices, {0, 1, 2, 0, 1, 99, 4});
  EXPECT_EQ(mesh.TriangleCount(0), 2u);  // the dangling seventh index is dropped
  for (uint32_t i : mesh.Indices())
    EXPECT_LT(i, 3u) << "index past the vertex list";
}

}  // namespace
}  // namespace mr
