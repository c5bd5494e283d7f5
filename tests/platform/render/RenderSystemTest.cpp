// The render subsystem: scene components drawn through the core's frame.
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "RenderTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshShape.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VisibilityPortal.h"
#include "platform/render/VisibilityRoom.h"

namespace lf::platform {
namespace {

const Color kBackground{0.1f, 0.2f, 0.4f, 1};

// Compares red, green and blue only; alpha is ignored. The default tolerance is two steps of an
// eight-bit channel, which allows for rounding on the way through the framebuffer.
bool Near(const Color& a, const Color& b, float tolerance = 2.0f / 255) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

// A camera at the origin looking down -z, a light over its shoulder and a
// red box three units ahead.
class RenderSystemScene : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip or a fatal failure only leaves the base SetUp, not this one, so it has to be checked
    // before the renderer is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // The runtime takes ownership; the pointers kept in this fixture only borrow from it.
    system = &rt.Install(std::make_unique<RenderSystem>(&r()));
    GameObject* cam = rt.CreateObject("Camera");
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kBackground;
    GameObject* sun = rt.CreateObject("Sun");
    sun->transform().SetLocalEulerAngles({30, 20, 0});
    light = sun->AddComponent<Light>();
    // The box gets a parent so that a test can switch off the parent alone.
    GameObject* props = rt.CreateObject("Props");
    GameObject* box = rt.CreateObject("Box", props);
    box->transform().SetLocalPosition({0, 0, -3});
    box->transform().SetLocalEulerAngles({20, 30, 0});
    mesh = box->AddComponent<MeshRenderer>();
    mesh->color = Colors::Red;
  }

  // Runs one frame of the runtime and returns what it drew.
  PixelImage Step() {
    rt.Frame(1 / 60.0f);
    // Pixels are read only after the frame has been finished, since drawing is part of the frame.
    system->FinishFrame(rt);
    return r().ReadPixels();
  }
  // Each call runs a whole frame. Two calls in a test therefore compare two successive frames, and
  // time moves on between them.
  Color Middle() { return Step().At(kWidth / 2, kHeight / 2); }

  Runtime rt;
  RenderSystem* system = nullptr;
  Camera* camera = nullptr;
  Light* light = nullptr;
  MeshRenderer* mesh = nullptr;
};

TEST_F(RenderSystemScene, DrawsActiveMeshRenderersSeenByTheCamera) {
  const PixelImage image = Step();
  const Color middle = image.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(middle.x, 0.5f);
  EXPECT_LT(middle.y, 0.15f);
  EXPECT_TRUE(Near(image.At(0, 0), kBackground));
  EXPECT_EQ(system->drawnMeshes(), 1);
}

TEST_F(RenderSystemScene, AShapeOfItsOwnIsDrawnInsteadOfTheBuiltInOne) {
  // A box moved a unit and a half to the right within its own data: the
  // middle of the view goes empty and the right of it shows the box.
  auto data = std::make_shared<MeshData>(MeshData::Box());
  // The vertices move, not the transform, so the picture can only change if the custom data is
  // really used. The box now spans x from 1 to 2 and leaves the middle free.
  for (MeshVertex& v : data->vertices) v.position.x += 1.5f;
  mesh->mesh = MeshShape::Custom("shifted", data);
  // Without this the box's turn would swing the shifted vertices away from a straight line to the
  // right.
  mesh->gameObject().transform().SetLocalEulerAngles({0, 0, 0});
  for (int frame = 0; frame < 2; ++frame) {  // uploaded once, drawn again from the upload
    SCOPED_TRACE(frame);
    const PixelImage image = Step();
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), kBackground));
    EXPECT_GT(image.At(kWidth / 2 + kWidth / 5, kHeight / 2).x, 0.5f);
  }
  // A new shape at the same renderer replaces the old one.
  auto moved = std::make_shared<MeshData>(MeshData::Box());
  for (MeshVertex& v : moved->vertices) v.position.x -= 1.5f;
  mesh->mesh = MeshShape::Custom("left", moved);
  // Gives up the test's own hold on the first shape, so the next frame has to manage with the new
  // one alone.
  data.reset();
  const PixelImage image = Step();
  EXPECT_TRUE(Near(image.At(kWidth / 2 + kWidth / 5, kHeight / 2), kBackground));
  EXPECT_GT(image.At(kWidth / 2 - kWidth / 5, kHeight / 2).x, 0.5f);
}

// One way of hiding the box. Lambdas that capture nothing convert to the function pointer, and the
// name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct HideCase {
  const char* name;
  void (*hide)(Runtime&, MeshRenderer&);
  friend void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }
};

// The scene fixture has no parameter of its own, so the parameter interface is mixed in here.
class RenderSystemHiding : public RenderSystemScene, public testing::WithParamInterface<HideCase> {};

TEST_P(RenderSystemHiding, HiddenRenderersAreNotDrawn) {
  // Shows that the box is visible to begin with; otherwise an empty scene would pass the checks
  // below.
  ASSERT_FALSE(Near(Middle(), kBackground));
  // One of the ways destroys the object, so nothing after this line may use mesh.
  GetParam().hide(rt, *mesh);
  EXPECT_TRUE(Near(Middle(), kBackground));
  EXPECT_EQ(system->drawnMeshes(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RenderSystemHiding,
    testing::Values(HideCase{"disabled", [](Runtime&, MeshRenderer& m) { m.SetEnabled(false); }},
                    HideCase{"objectInactive", [](Runtime&, MeshRenderer& m) { m.gameObject().SetActive(false); }},
                    HideCase{"parentInactive",
                             [](Runtime&, MeshRenderer& m) { m.gameObject().parent()->SetActive(false); }},
                    HideCase{"destroyed", [](Runtime& rt, MeshRenderer& m) { rt.Destroy(&m.gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderSystemScene, TheViewFollowsTheCamerasTransform) {
  GameObject* right = rt.CreateObject("Right");
  right->transform().SetLocalPosition({3, 0, 0});
  right->AddComponent<MeshRenderer>()->color = Colors::Green;
  GameObject* rig = rt.CreateObject("Rig");
  // Only the parent is turned below, so the view must come from the camera's world transform and
  // not its local one.
  camera->gameObject().SetParent(rig);
  rig->transform().SetLocalEulerAngles({0, 90, 0});  // turned right: looks along +x
  // The green box, three units along +x, now fills the middle and the red one is out to the side.
  const Color c = Middle();
  EXPECT_GT(c.y, 0.4f);
  EXPECT_LT(c.x, 0.2f);
}

TEST_F(RenderSystemScene, TheDeepestActiveCameraDraws) {
  GameObject* back = rt.CreateObject("BackCamera");
  back->transform().SetLocalEulerAngles({0, 180, 0});  // looks away from the box
  Camera* other = back->AddComponent<Camera>();
  other->backgroundColor = Color(0, 1, 0, 1);
  // Above the first camera's depth, which keeps its default. The highest depth among the active
  // cameras wins.
  other->depth = 1;
  EXPECT_EQ(RenderSystem::ActiveCamera(rt), other);
  EXPECT_TRUE(Near(Middle(), Color(0, 1, 0, 1)));
  other->SetEnabled(false);
  // A disabled camera no longer counts, so the choice falls back to the first one without any
  // further setup.
  EXPECT_EQ(RenderSystem::ActiveCamera(rt), camera);
  EXPECT_GT(Middle().x, 0.5f);
}

TEST_F(RenderSystemScene, WithoutACameraOnlyTheClearColourShows) {
  camera->gameObject().SetActive(false);
  const Color c = Middle();
  // The background colour belongs to the camera, so without one the frame is plain black rather
  // than the fixture's blue.
  EXPECT_TRUE(Near(c, Color(0, 0, 0, 1)));
  EXPECT_EQ(system->drawnMeshes(), 0);
}

TEST_F(RenderSystemScene, TheLightsFieldsTintAndDimTheScene) {
  mesh->color = Colors::White;
  // With both ambient terms black, only the light's own colour can reach the white box.
  light->ambientColor = light->groundColor = Color(0, 0, 0, 1);
  light->color = Color(0, 0, 1, 1);
  Color c = Middle();
  EXPECT_GT(c.z, 0.3f);
  EXPECT_LT(c.x, 0.02f);
  light->intensity = 0.5f;
  // Brightness is proportional to intensity: half the intensity gives half the blue measured
  // before.
  EXPECT_NEAR(Middle().z, c.z * 0.5f, 0.02f);
  light->SetEnabled(false);  // no light: the default ambient alone
  c = Middle();
  // The blue tint is gone: red and blue come out nearly equal under the default ambient.
  EXPECT_NEAR(c.x, c.z, 0.1f);
}

TEST_F(RenderSystemScene, TheLightShinesAlongItsForward) {
  mesh->color = Colors::White;
  mesh->gameObject().transform().SetLocalEulerAngles({0, 0, 0});  // one face towards the camera
  light->ambientColor = light->groundColor = Color(0, 0, 0, 1);
  light->transform().SetLocalEulerAngles({0, 0, 0});  // forward -z: onto the face
  // Light falling straight on a white face gives full brightness, with no ambient to add to it.
  EXPECT_GT(Middle().x, 0.95f);
  light->transform().SetLocalEulerAngles({0, 180, 0});  // from behind the box
  // The face now points away from the light, and the black ambient leaves nothing else to brighten
  // it.
  EXPECT_LT(Middle().x, 0.02f);
}

TEST_F(RenderSystemScene, HighlightAndEmissiveFieldsLightTheMeshUp) {
  // A dark grey leaves room to get brighter before a channel is clipped at 1.
  mesh->color = Color(0.3f, 0.3f, 0.3f, 1);
  const Color plain = Middle();
  mesh->highlight = 1;
  const Color highlighted = Middle();
  EXPECT_GT(highlighted.x + highlighted.y, plain.x + plain.y + 0.3f);
  // Back to zero first, so the difference measured next is due to the emissive colour alone.
  mesh->highlight = 0;
  mesh->emissive = {0, 0, 0.5f};
  // Emissive is added on top of the lit colour: 0.5 in the field is 0.5 more in the pixel.
  EXPECT_NEAR(Middle().z - plain.z, 0.5f, 0.03f);
}

TEST_F(RenderSystemScene, TheMeshFieldPicksTheShape) {
  mesh->gameObject().transform().SetLocalEulerAngles({0, 0, 0});
  mesh->gameObject().transform().SetLocalScale(Vec3(1.5f));
  // Just inside the box's corner, outside the sphere's outline.
  const int x = kWidth / 2 + 17, y = kHeight / 2 - 17;
  EXPECT_FALSE(Near(Step().At(x, y), kBackground));
  mesh->SetMesh(MeshKind::Sphere);
  EXPECT_TRUE(Near(Step().At(x, y), kBackground));
  EXPECT_FALSE(Near(Middle(), kBackground));
}

// Services installed after the render system draw in its 2D part.
TEST_F(RenderSystemScene, LaterServicesDrawOverTheView) {
  // A minimal service that draws a small quad at the end of the frame.
  struct Overlay : Subsystem {
    Renderer* r;
    explicit Overlay(Renderer* renderer) : r(renderer) {}
    void EndFrame(Runtime&) override { r->DrawQuad({kWidth / 2 - 4, kHeight / 2 - 4, 8, 8}, Colors::Green); }
  };
  // Installed after the render system, so its EndFrame comes later and the quad lands on top of
  // the red box.
  rt.Install(std::make_unique<Overlay>(&r()));
  EXPECT_TRUE(Near(Middle(), Colors::Green));
}

TEST_F(RenderSystemScene, DebugLinesLastTheirTime) {
  // With the box gone, nothing but the line can be bright green in the middle column.
  mesh->SetEnabled(false);
  // Every call steps one frame, so the number of calls below is also the number of frames the line
  // has lived through.
  auto lineShows = [&] {
    const PixelImage image = Step();
    // A thin line may fall on a row just above or below the middle, so five rows are searched.
    for (int y = kHeight / 2 - 2; y <= kHeight / 2 + 2; ++y)
      if (image.At(kWidth / 2, y).y > 0.9f) return true;
    return false;
  };
  system->DrawLine({-5, 0, -3}, {5, 0, -3}, Colors::Green);
  EXPECT_TRUE(lineShows());
  EXPECT_FALSE(lineShows());  // a one-frame line
  // A ray takes a direction, not an end point: -5 plus 10 ends at x = 5, the same line as before.
  // 0.05 s at 60 frames a second is three frames.
  system->DrawRay({-5, 0, -3}, {10, 0, 0}, Colors::Green, 0.05f);
  EXPECT_TRUE(lineShows());
  EXPECT_TRUE(lineShows());
  EXPECT_TRUE(lineShows());
  // A few frames to spare, so rounding in the summed frame times can't decide the result.
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_FALSE(lineShows());
}

TEST_F(RenderSystemScene, ScreenshotIsWrittenAtItsFrame) {
  const std::string path = testing::TempDir() + "render_system_frame3-" + std::to_string(::getpid()) + ".png";
  // A file left by an earlier run would spoil the check that nothing is written before frame 3.
  std::remove(path.c_str());
  // Frames count from 1: the first two steps leave the request pending and the third one fulfils
  // it.
  system->ScreenshotAtFrame(path, 3);
  Step();
  Step();
  EXPECT_FALSE(std::ifstream(path).good());
  EXPECT_TRUE(system->screenshot().pending);
  mesh->color = Colors::Green;  // frame 3 differs from the first two
  Step();
  EXPECT_FALSE(system->screenshot().pending);
  ASSERT_TRUE(system->screenshot().written) << system->screenshot().error;
  PixelImage png;
  std::string error;
  ASSERT_TRUE(PixelImage::ReadPng(path, png, &error)) << error;
  EXPECT_EQ(png.width(), kWidth);
  EXPECT_EQ(png.height(), kHeight);
  EXPECT_GT(png.At(kWidth / 2, kHeight / 2).y, 0.4f);
  std::remove(path.c_str());
}

TEST_F(RenderSystemScene, AnUnwritableScreenshotIsReported) {
  // Empties the log, so the message found at the end must come from this screenshot.
  Log::Clear();
  system->ScreenshotAtFrame("/nonexistent-dir/shot.png", 1);
  // The failure doesn't stop the frame; it is reported twice, in the screenshot's state and in the
  // log.
  Step();
  EXPECT_FALSE(system->screenshot().written);
  EXPECT_NE(system->screenshot().error.find("/nonexistent-dir/shot.png"), std::string::npos);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "/nonexistent-dir/shot.png"));
}

// ---- without GL ---------------------------------------------------------------

TEST(RenderSystemHeadless, RunsFramesWithoutARenderer) {
  Runtime rt;
  // Built without a renderer, the system still accepts requests and takes part in each frame, but
  // draws nothing.
  RenderSystem& system = rt.Install(std::make_unique<RenderSystem>());
  rt.CreateObject("Camera")->AddComponent<Camera>();
  rt.CreateObject("Box")->AddComponent<MeshRenderer>();
  system.ScreenshotAtFrame(testing::TempDir() + "never.png", 1);
  // Ten seconds outlast the three frames, so a live line is present in each of them.
  system.DrawLine({0, 0, 0}, {1, 0, 0}, Colors::Red, 10);
  for (int i = 0; i < 3; ++i) {
    rt.Frame(1 / 60.0f);
    system.FinishFrame(rt);
  }
  EXPECT_EQ(system.drawnMeshes(), 0);
  EXPECT_FALSE(system.screenshot().written);
  // With no picture to save, the request stays open instead of turning into an error.
  EXPECT_TRUE(system.screenshot().pending);
}

// Loads components from scene text. No renderer is needed, because only the fields are looked at.
class RenderComponentsInScenes : public testing::Test {
 protected:
  // Builds a scene given as text; returns the error, empty on success.
  std::string Load(const std::string& text) {
    // Drops the objects of an earlier load, so a test may load several times and index from 0 each
    // time.
    objects.clear();
    std::string error;
    // The text is passed in directly; the path serves as the name that error messages quote.
    SceneLoader(rt).LoadText(text, "scenes/T.json", objects, error);
    return error;
  }
  Runtime rt;
  // Declared after the runtime and so destroyed before it.
  std::vector<std::unique_ptr<GameObject>> objects;
};

TEST_F(RenderComponentsInScenes, FieldsComeFromTheSceneFile) {
  const std::string error = Load(R"({"objects": [
    {"name": "Lamp", "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.5, 0.25, 1, 0.5],
                                     "emissive": [1, 0.9, 0.7], "highlight": 0.5, "highlightColor": [0, 1, 0]}]},
    {"name": "Sun", "components": [{"type": "Light", "color": "#FF8000", "intensity": 1.5,
                                    "ambientColor": [0.1, 0.2, 0.3, 1], "groundColor": [0.3, 0.2, 0.1, 1],
                                    "fogStart": 5, "fogEnd": 40}]},
    {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.2,
                                    "farClipPlane": 90, "backgroundColor": [0, 0, 0, 1], "depth": 2}]}]})");
  ASSERT_EQ(error, "");
  ASSERT_EQ(objects.size(), 3u);
  auto* m = objects[0]->GetComponent<MeshRenderer>();
  ASSERT_NE(m, nullptr);
  // The single word in the file sets both the kind and the shape's name.
  EXPECT_EQ(m->kind(), MeshKind::Cylinder);
  EXPECT_EQ(m->mesh.name(), "Cylinder");
  EXPECT_EQ(m->color, Color(0.5f, 0.25f, 1, 0.5f));
  EXPECT_EQ(m->emissive, Vec3(1, 0.9f, 0.7f));
  EXPECT_FLOAT_EQ(m->highlight, 0.5f);
  EXPECT_EQ(m->highlightColor, Vec3(0, 1, 0));
  auto* l = objects[1]->GetComponent<Light>();
  ASSERT_NE(l, nullptr);
  // The middle byte of the hex colour is 80, or 128 in decimal, and 128/255 is about 0.502 rather
  // than a half.
  EXPECT_NEAR(l->color.y, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(l->intensity, 1.5f);
  EXPECT_EQ(l->groundColor, Color(0.3f, 0.2f, 0.1f, 1));
  EXPECT_FLOAT_EQ(l->fogEnd, 40);
  auto* c = objects[2]->GetComponent<Camera>();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->fieldOfView, 70);
  EXPECT_FLOAT_EQ(c->farClipPlane, 90);
  EXPECT_EQ(c->depth, 2);
}

TEST_F(RenderComponentsInScenes, DefaultsHoldWhereTheFileIsSilent) {
  ASSERT_EQ(Load(R"({"objects": [{"name": "B", "components": [{"type": "MeshRenderer"}]}]})"), "");
  auto* m = objects[0]->GetComponent<MeshRenderer>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->kind(), MeshKind::Box);
  EXPECT_EQ(m->color, Colors::White);
  EXPECT_EQ(m->highlight, 0);
}

TEST_F(RenderComponentsInScenes, AnUnknownMeshNamesTheFilePlaceAndTheShapes) {
  const std::string error = Load(R"({"objects": [{"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}]})");
  EXPECT_NE(error.find("scenes/T.json"), std::string::npos) << error;
  // The place is given as a path into the JSON: first object, its first component, the mesh field.
  EXPECT_NE(error.find("/objects/0/components/0/mesh"), std::string::npos) << error;
  EXPECT_NE(error.find("unknown mesh \"Cube\""), std::string::npos) << error;
  EXPECT_NE(error.find("Sphere"), std::string::npos) << error;
  // A failed load hands back no half-built objects.
  EXPECT_TRUE(objects.empty());
}

TEST_F(RenderComponentsInScenes, WrongValueKindsAreSceneErrors) {
  // Text where a number belongs is refused and the field is named; it does not fall back to the
  // default.
  EXPECT_NE(Load(R"({"objects": [{"name": "S", "components": [{"type": "Light", "intensity": "bright"}]}]})")
                .find("/objects/0/components/0/intensity"),
            std::string::npos);
  // The field is called fieldOfView. An unknown key is an error, so a misspelt one can't go
  // unnoticed.
  EXPECT_NE(Load(R"({"objects": [{"name": "C", "components": [{"type": "Camera", "fov": 60}]}]})").find("fov"),
            std::string::npos);
}

// Two rooms in a row ahead of the camera, joined by a doorway with a door:
// the red box stands in the near room with the camera, a green one in the
// far room, a third on the wall line between them (in neither room).
TEST_F(RenderSystemScene, WhatStandsInRoomsOutOfSightIsLeftOut) {
  struct Case {
    const char* name;
    bool withDoor;
    Vec3 doorTurn;  // the door's turn after the scene started
    float cameraYaw;
    // The two add up to the three boxes in every row.
    int drawn, hidden;
  };
  // Only the far box ever changes sides. The last row still counts the near and wall boxes as
  // drawn although the camera faces away from them: these counts reflect rooms, not the edges of
  // the view.
  const Case cases[] = {
      {"door shut", true, {0, 0, 0}, 0, 2, 1},
      {"door opened", true, {0, 80, 0}, 0, 3, 0},
      {"no door in the doorway", false, {0, 0, 0}, 0, 3, 0},
      {"door opened but the doorway behind the camera", true, {0, 80, 0}, 180, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh runtime for each row, so no door position or object carries over; only the renderer
    // is shared with the fixture.
    Runtime scene;
    auto& rs = scene.Install(std::make_unique<RenderSystem>(&r()));
    GameObject* cam = scene.CreateObject("Camera");
    cam->AddComponent<Camera>();
    cam->transform().SetLocalEulerAngles({0, c.cameraYaw, 0});
    auto room = [&](const char* name, Vec3 at) {
      GameObject* o = scene.CreateObject(name);
      o->transform().SetLocalPosition(at);
      // Six units deep, the near room reaches from z = 1 to -5, which takes in the camera at 0,
      // and the far one from -5 to -11. They meet at the doorway's z.
      o->AddComponent<VisibilityRoom>()->size = {4, 4, 6};
      return o;
    };
    GameObject* nearRoom = room("Near", {0, 0, -2});
    GameObject* farRoom = room("Far", {0, 0, -8});
    GameObject* door = scene.CreateObject("Door");
    // The opening is 1.5 wide around x = 0, so the door's origin sits on its right edge and a turn
    // swings it like a hinge.
    door->transform().SetLocalPosition({0.75f, 0, -5});
    GameObject* opening = scene.CreateObject("Opening");
    opening->transform().SetLocalPosition({0, 0, -5});
    auto* portal = opening->AddComponent<VisibilityPortal>();
    portal->size = {1.5f, 2, 0.3f};
    portal->rooms = {Ref<GameObject>(nearRoom), Ref<GameObject>(farRoom)};
    // Left unset, the doorway counts as open, which is what the third row checks.
    if (c.withDoor) portal->door = Ref<GameObject>(door);
    for (auto [name, at] : {std::pair{"NearBox", Vec3(0, 0, -3)}, {"FarBox", Vec3(0, 0, -8)}, {"WallBox", Vec3(1.5f, 0, -5)}}) {
      GameObject* o = scene.CreateObject(name);
      o->transform().SetLocalPosition(at);
      o->AddComponent<MeshRenderer>();
    }
    scene.Frame(1 / 60.0f);  // the doorway learns where its door stands shut
    rs.FinishFrame(scene);
    // Has to come after the first frame: a door turned earlier would be learned as shut in that
    // position, and the far room would stay hidden.
    door->transform().SetLocalEulerAngles(c.doorTurn);
    scene.Frame(1 / 60.0f);
    rs.FinishFrame(scene);
    // Both counts belong to the second frame, the one drawn after the door moved.
    EXPECT_EQ(rs.drawnMeshes(), c.drawn);
    EXPECT_EQ(rs.hiddenByRooms(), c.hidden);
  }
}

}  // namespace
}  // namespace lf::platform
