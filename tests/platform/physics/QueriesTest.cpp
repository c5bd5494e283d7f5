/*
 * Checks what rays, sphere overlaps and triangle collection report about the colliders in a
 * physics world. The tests furnish the fixture's world with boxes, spheres, capsules and meshes,
 * then query it, often directly after a change and without a frame in between, so a query has to
 * see the current transforms, fields and enabled states. Layer masks and the trigger flag narrow
 * what a query returns. The expected distances follow from the shapes' faces: a box of size 2
 * centred 5 away is hit at 4.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace lf::test {
namespace {

using Queries = PhysicsFixture;

TEST_F(Queries, RayReportsTheFirstColliderWithPointNormalAndDistance) {
  // The farther box is created first, so the result cannot come from creation order.
  Box("Far", {0, 0, -10}, {2, 2, 2});
  Box("Near", {0, 0, -5}, {2, 2, 2});
  RaycastHit hit;
  // The direction has length 3, yet the expected distance is 4 world units to the face at z = -4.
  // Distance is therefore measured along the normalised direction, not in multiples of the vector
  // given.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -3}, 100, &hit));
  EXPECT_EQ(hit.collider->attachedObject().name(), "Near");
  EXPECT_NEAR(hit.distance, 4, 1e-3);
  EXPECT_NEAR(hit.point.z, -4, 1e-3);
  EXPECT_NEAR(hit.normal.z, 1, 1e-3);
}

TEST_F(Queries, RayStopsAtItsLengthAndIgnoresZeroDirections) {
  Box("Wall", {0, 0, -5}, {2, 2, 2});
  // The wall's face is 4 away, so lengths of 3.9 and 4.1 bracket it. A zero direction or a zero
  // length gives no hit rather than an error.
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 3.9f));
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 4.1f));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 0));
}

// `layer` is an index while `mask` is a set of bits: layer 8 is visible when bit 1 << 8 is set,
// and an empty mask sees nothing.
struct LayerCase {
  const char* name;
  int layer;
  unsigned mask;
  bool hits;
};

class RayLayers : public PhysicsFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(RayLayers, MaskDecides) {
  const LayerCase& c = GetParam();
  Box("Target", {0, 0, -5}, {2, 2, 2}, c.layer);
  // Passing null for the hit asks only whether something was struck.
  EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, nullptr, c.mask), c.hits);
}

// The last argument turns the case names into test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayLayers,
    ::testing::Values(LayerCase{"DefaultLayerDefaultMask", Layer::Default, kDefaultRaycastLayers, true},
                      LayerCase{"IgnoreRaycastDefaultMask", Layer::IgnoreRaycast, kDefaultRaycastLayers, false},
                      LayerCase{"IgnoreRaycastAskedFor", Layer::IgnoreRaycast, 1u << Layer::IgnoreRaycast, true},
                      LayerCase{"GameLayerInMask", 8, 1u << 8, true},
                      LayerCase{"GameLayerNotInMask", 8, ~(1u << 8), false},
                      LayerCase{"EmptyMask", Layer::Default, 0u, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, MaskedLayersLetTheRayReachWhatIsBehind) {
  Box("Glass", {0, 0, -3}, {2, 2, 0.2f}, Layer::IgnoreRaycast);
  Box("Wall", {0, 0, -6}, {2, 2, 0.2f});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, &hit));
  EXPECT_EQ(hit.collider->attachedObject().name(), "Wall");
}

TEST_F(Queries, TriggersAreSeenOnlyWhenAskedFor) {
  Box("Volume", {0, 0, -3}, {2, 2, 2}, 0, true);
  Box("Wall", {0, 0, -6}, {2, 2, 0.2f});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, &hit));
  EXPECT_EQ(hit.collider->attachedObject().name(), "Wall");
  // The final argument lets triggers take part. The volume's face at z = -2 then comes before the
  // wall, which the same ray reached in the query above.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, &hit, kDefaultRaycastLayers, true));
  EXPECT_EQ(hit.collider->attachedObject().name(), "Volume");
}

TEST_F(Queries, RayFromInsideAColliderDoesNotSeeIt) {
  // The capsule spans y = 0 to 2 and its upper cap is centred at y = 1.6, so a ray starting at y =
  // 1.8 on the axis begins inside it. This is the situation of a character looking out from its
  // own head.
  CharacterController* body = Spawn({0, 1, 0});
  Box("Item", {0, 1.8f, -2}, {0.3f, 0.3f, 0.3f});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 1.8f, 0}, {0, 0, -1}, 3, &hit));
  EXPECT_EQ(hit.collider->attachedObject().name(), "Item");
  // From outside, the same capsule is hit.
  ASSERT_TRUE(physics.Raycast({0, 1, 3}, {0, 0, -1}, 10, &hit));
  EXPECT_EQ(hit.collider, body);
  EXPECT_NEAR(hit.distance, 3 - 0.4f, 1e-3);
}

TEST_F(Queries, SwitchedOffOrInactiveCollidersAreNotThere) {
  GameObject* a = Box("A", {0, 0, -3}, {2, 2, 0.2f});
  GameObject* b = Box("B", {0, 0, -6}, {2, 2, 0.2f});
  // Only the component is switched off here, while B is later deactivated as a whole object. Both
  // must hide the collider from the very next query, as no frame runs in this test.
  a->GetComponent<Collider>()->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, &hit));
  EXPECT_EQ(hit.collider->attachedObject().name(), "B");
  b->SetActive(false);
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10));
  a->GetComponent<Collider>()->SetEnabled(true);
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, &hit));
  EXPECT_EQ(hit.collider->attachedObject().name(), "A");
}

TEST_F(Queries, CollidersFollowTheirObjectsScaleAndFields) {
  GameObject* parent = rt.CreateObject("Parent");
  GameObject* o = rt.CreateObject("Child", parent);
  // The box keeps its default size. The hit at 4.5 with the centre 5 away shows a depth of 1,
  // which the later numbers build on.
  auto* box = o->AddComponent<BoxCollider>();
  o->transform().SetLocalPosition({0, 0, -5});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, &hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);

  parent->transform().SetPosition({0, 0, 2});  // the child moves with it
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, &hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3);

  // The child's centre lands at z = -18 and half the scaled depth is 2, so the face is at z = -16.
  // The ray length grows to 30 because 10 would no longer reach it.
  parent->transform().SetLocalScale({1, 1, 4});  // world scale: box 4 deep, centre at z = 2 - 5 * 4
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 30, &hit));
  EXPECT_NEAR(hit.distance, 16, 1e-3);

  // Depth is now 2 * 4 = 8, which puts the face at -18 + 4 = -14.
  box->size = {1, 1, 2};  // fields changed in code count too
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 30, &hit));
  EXPECT_NEAR(hit.distance, 14, 1e-3);

  box->center = {0, 0, 1};  // local, scaled: 4 nearer
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 30, &hit));
  EXPECT_NEAR(hit.distance, 10, 1e-3);
}

TEST_F(Queries, RotatedBoxIsHitOnItsTurnedFace) {
  GameObject* o = Box("Turned", {0, 0, -5}, {2, 2, 2});
  o->transform().SetLocalEulerAngles({0, 45, 0});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0.2f, 0, 0}, {0, 0, -1}, 10, &hit));
  // Turned by 45 degrees, the box points an edge at the ray, sqrt(2) in front of its centre. At x
  // = 0.2 the face has receded by another 0.2, giving about 3.79.
  EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f) + 0.2f, 1e-3);
  EXPECT_NEAR(std::abs(hit.normal.x), std::sqrt(0.5f), 1e-3);
}

TEST_F(Queries, SphereCapsuleAndMeshShapes) {
  GameObject* s = rt.CreateObject("Ball");
  s->transform().SetPosition({0, 0, -5});
  s->AddComponent<SphereCollider>()->radius = 1;

  GameObject* c = rt.CreateObject("Pill");
  c->transform().SetPosition({5, 0, 0});
  auto* cap = c->AddComponent<CapsuleCollider>();
  cap->radius = 0.5f;
  // The height includes the rounded ends: half of 3 puts the tip at z = 1.5, which is 3.5 from the
  // ray that starts at z = 5.
  cap->height = 3;
  cap->vertical = false;  // lies along z

  GameObject* m = rt.CreateObject("Ramp");
  m->transform().SetPosition({0, -3, 0});
  auto* mesh = m->AddComponent<MeshCollider>();
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  // Wound so that the normals point up. The vertical rays below pass through the diagonal that
  // both triangles share, and must not slip between them.
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  mesh->Rebuild();

  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, &hit));
  EXPECT_EQ(hit.collider->attachedObject().name(), "Ball");
  EXPECT_NEAR(hit.distance, 4, 1e-3);
  ASSERT_TRUE(physics.Raycast({5, 0, 5}, {0, 0, -1}, 10, &hit));
  EXPECT_EQ(hit.collider->attachedObject().name(), "Pill");
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3);
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, -1, 0}, 10, &hit));
  EXPECT_EQ(hit.collider->attachedObject().name(), "Ramp");
  EXPECT_NEAR(hit.distance, 3, 1e-3);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3);
  // Triangles are two-sided.
  ASSERT_TRUE(physics.Raycast({0, -5, 0}, {0, 1, 0}, 10, &hit));
  EXPECT_NEAR(hit.distance, 2, 1e-3);
  // Seen from below, the normal is turned towards the ray instead of following the winding.
  EXPECT_NEAR(hit.normal.y, -1, 1e-3);
}

TEST_F(Queries, MeshBoxesAndBadTrianglesAreReported) {
  Log::Clear();
  GameObject* m = rt.CreateObject("Room");
  auto* mesh = m->AddComponent<MeshCollider>();
  mesh->boxes = {MeshBox{{0, 0, -5}, {2, 2, 2}, {0, 0, 0}}, MeshBox{{0, 0, -9}, {2, 2, 2}, {0, 45, 0}}};
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}};
  // Two faults in one list: four indices do not make whole triangles, and index 7 is past the two
  // vertices. The boxes of the same collider must still be hit, so bad triangles do not cost it
  // its other shapes.
  mesh->triangles = {0, 1, 7, 0};
  mesh->Rebuild();
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 20, &hit));
  EXPECT_NEAR(hit.distance, 4, 1e-3);
  // Starting at z = -7 puts the ray behind the first box, which ends at z = -6. The second box,
  // turned by 45 degrees, has its edge at -9 + sqrt(2).
  ASSERT_TRUE(physics.Raycast({0, 0, -7}, {0, 0, -1}, 20, &hit));
  EXPECT_NEAR(hit.distance, 2 - std::sqrt(2.0f), 1e-3);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "not a multiple of 3"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "out of range"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Room"));
}

TEST_F(Queries, OverlapSphereFindsTouchedCollidersInCreationOrder) {
  Box("First", {2, 0, 0}, {1, 1, 1}, 8);
  Box("Second", {-2, 0, 0}, {1, 1, 1}, 0);
  Box("Away", {0, 0, 10}, {1, 1, 1}, 8);
  Box("Volume", {0, 2, 0}, {1, 1, 1}, 8, true);

  auto names = [](const std::vector<Collider*>& v) {
    std::vector<std::string> out;
    for (auto* c : v) out.push_back(c->attachedObject().name());
    return out;
  };
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 0}, 2)), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 0}, 2, 1u << 8)), (std::vector<std::string>{"First"}));
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 0}, 2, kAllLayers, true)),
            (std::vector<std::string>{"First", "Second", "Volume"}));
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 1.4f).empty());
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0).empty());
}

// The ball finds what lies in it now, wherever it is and however large the
// ball, and nothing whose bounds alone come into reach.
TEST_F(Queries, OverlapSphereFindsWhatIsInItsReachNow) {
  // Each target starts 0.4 from the ball's centre and is moved after a frame has run, so stale
  // positions would give the wrong answer. In the case clear of the ball, the target's nearest
  // corner is 1.85 away on both x and z, within the ball's bounds of 2, but about 2.6 away in a
  // straight line.
  struct Case {
    const char* name;
    Vec3 centre;
    float radius;
    Vec3 movedTo;  // where the target stands at the query, moved there since the last frame
    bool found;
  };
  const Case cases[] = {
      {"moved in", {40, 0, 40}, 1, {40.5f, 0, 40}, true},
      {"moved out", {0, 0, 30}, 1, {0, 0, 35}, false},
      {"far off in a wide ball", {-60, 0, -60}, 40, {-60 + 27, 0, -60 + 27}, true},
      {"in the ball's bounds, clear of the ball", {10, 0, -10}, 2, {10 + 2.1f, 0, -10 + 2.1f}, false},
      {"below zero across a cell border", {-4.3f, 0, -6.1f}, 0.5f, {-3.7f, 0, -6.1f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* target = Box("Target", c.centre + Vec3(0, 0, 0.4f), {0.5f, 0.5f, 0.5f});
    rt.Frame(0.02f);
    target->transform().SetPosition(c.movedTo);
    const std::vector<Collider*> found = physics.OverlapSphere(c.centre, c.radius);
    EXPECT_EQ(found.size(), c.found ? 1u : 0u);
    if (!found.empty()) EXPECT_EQ(&found.front()->attachedObject(), target);
    // The target is removed and a frame run before the next case, because the checks count all the
    // colliders found.
    rt.Destroy(target);
    rt.Frame(0.02f);
  }
}

TEST_F(Queries, SolidBoxesAndMeshesGiveTheirWorldTriangles) {
  GameObject* box = Box("Crate", {3, 0.5f, 0}, {2, 1, 2});
  // A quarter turn maps the square footprint onto itself, so the world corners are still (2, 0,
  // -1) and (4, 1, 1).
  box->transform().SetLocalEulerAngles({0, 90, 0});
  Box("Volume", {0, 0, 0}, {1, 1, 1}, 0, true);       // triggers are no geometry
  Box("Hidden", {0, 0, 0}, {1, 1, 1}, 8);              // masked out below
  GameObject* m = rt.CreateObject("Ramp");
  m->transform().SetPosition({0, 0, -5});
  auto* mesh = m->AddComponent<MeshCollider>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->triangles = {0, 1, 2};
  mesh->Rebuild();

  std::vector<Vec3> v;
  std::vector<int> t;
  physics.CollectTriangles(v, t, ~(1u << 8));
  // Eight shared corners and twelve triangles for the crate, then three vertices and one triangle
  // for the ramp. The checks below rely on the crate's data coming first.
  ASSERT_EQ(v.size(), 8u + 3u);
  ASSERT_EQ(t.size(), 36u + 3u);
  Vec3 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    lo = glm::min(lo, v[size_t(i)]);
    hi = glm::max(hi, v[size_t(i)]);
  }
  EXPECT_NEAR(glm::length(lo - Vec3(2, 0, -1)), 0, 1e-4);
  EXPECT_NEAR(glm::length(hi - Vec3(4, 1, 1)), 0, 1e-4);
  // Every box triangle faces away from the box's centre.
  for (size_t k = 0; k < 36; k += 3) {
    Vec3 a = v[size_t(t[k])], b = v[size_t(t[k + 1])], c = v[size_t(t[k + 2])];
    // The cross product gives the normal that the winding implies, and a positive dot product with
    // the direction from the box's centre to the triangle's middle means it points outwards.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - Vec3(3, 0.5f, 0)), 0);
  }
  // Entry 37 is the ramp's second index. It has to be shifted past the crate's vertices to reach
  // the ramp's own corner, given here in world space.
  EXPECT_EQ(v[size_t(t[37])], Vec3(1, 0, -5));
}

TEST_F(Queries, ServiceInstalledLateAdoptsLiveColliders) {
  // A separate runtime without physics, so that the collider exists before the service does.
  // Installing must pick it up at once, since no frame runs before the count and the ray.
  Runtime other;
  GameObject* o = other.CreateObject("Early");
  o->transform().SetPosition({0, 0, -5});
  o->AddComponent<BoxCollider>();
  Physics& late = other.Install(std::make_unique<Physics>(other));
  EXPECT_EQ(late.colliderCount(), 1u);
  EXPECT_TRUE(late.Raycast({0, 0, 0}, {0, 0, -1}, 10));
}

}  // namespace
}  // namespace lf::test
