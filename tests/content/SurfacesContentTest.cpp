// Checks of how the buildings look where it matters for play: every room
// has a floor of its own (a player can tell the rooms apart), is lit by a
// lamp of its own, and its floor holds the light baked for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/LoadedLevel.h"
#include "levels/GameManager.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PointLight.h"
#include "platform/render/VisibilityPortal.h"
#include "platform/render/VisibilityRoom.h"

namespace lf {
namespace {

using namespace platform;

class Surfaces : public test::LoadedLevel {};

// The look of a floor: its material and colour, to 1/100.
std::string LookOf(const MeshRenderer& m) {
  return m.material.name() + Format(" {} {} {}", int(m.color.x * 100), int(m.color.y * 100), int(m.color.z * 100));
}

TEST_F(Surfaces, EveryRoomHasAFloorOfItsOwnALampAndBakedLight) {
  for (ModeData& mode : gm->modes) {
    SCOPED_TRACE(mode.modeName);
    GameObject* shell = mode.environment->Find("Shell");
    ASSERT_NE(shell, nullptr);
    std::vector<Vec3> lamps;
    for (PointLight* l : rt.FindAll<PointLight>())
      if (l->gameObject().path().rfind(mode.modeName + "/", 0) == 0) lamps.push_back(l->transform().position());
    std::map<std::string, std::string> looks;  // look -> room
    int rooms = 0;
    for (const auto& child : shell->children()) {
      GameObject* floor = child.get();
      if (floor->name().rfind("Floor_", 0) != 0) continue;
      ++rooms;
      const std::string room = floor->name().substr(6);
      auto* m = floor->GetComponent<MeshRenderer>();
      ASSERT_NE(m, nullptr) << room;
      EXPECT_TRUE(m->material) << room << " has no material";
      EXPECT_TRUE(m->lightmap) << room << " has no baked light";
      auto [it, fresh] = looks.emplace(LookOf(*m), room);
      EXPECT_TRUE(fresh) << room << " has the same floor as " << it->second;
      // A lamp over the room's floor.
      const Vec3 c = floor->transform().position(), s = floor->transform().localScale();
      int over = 0;
      for (const Vec3& l : lamps)
        if (std::abs(l.x - c.x) < s.x / 2 && std::abs(l.z - c.z) < s.z / 2 && l.y > 0) ++over;
      EXPECT_GE(over, 1) << room << " has no lamp";
    }
    EXPECT_GE(rooms, 6);
    GameObject* ceiling = shell->Find("Ceiling");
    ASSERT_NE(ceiling, nullptr);
    ASSERT_NE(ceiling->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_TRUE(ceiling->GetComponent<MeshRenderer>()->lightmap);
  }
}

// A floor's baked light is brightest somewhere in the room (under its
// lamp, unless furniture stands there) and dim in the room's corners,
// where the walls also close off the ambient.
TEST_F(Surfaces, BakedFloorsAreBrightUnderTheLampAndDarkInTheCorners) {
  for (ModeData& mode : gm->modes) {
    SCOPED_TRACE(mode.modeName);
    GameObject* shell = mode.environment->Find("Shell");
    ASSERT_NE(shell, nullptr);
    for (const auto& child : shell->children()) {
      GameObject* floor = child.get();
      if (floor->name().rfind("Floor_", 0) != 0) continue;
      auto* m = floor->GetComponent<MeshRenderer>();
      ASSERT_TRUE(m && m->lightmap) << floor->name();
      const PixelImage& lm = m->lightmap->pixels;
      float brightest = 0;
      for (int y = 0; y < lm.height(); ++y)
        for (int x = 0; x < lm.width(); ++x) {
          const Color c = lm.At(x, y);
          brightest = std::max(brightest, c.x + c.y + c.z);
        }
      const Color corner = lm.At(0, 0);
      EXPECT_GT(brightest, corner.x + corner.y + corner.z + 0.1f) << floor->name();
      EXPECT_LT(corner.w, 0.8f) << floor->name() << ": a corner is open to all the sky";
    }
  }
}

// Every room's walls wear one look of their own (material and colour),
// unlike the rooms a doorway joins it to, and each face of a wall stands
// on the side of the room whose look it wears.
TEST_F(Surfaces, EveryRoomsWallsLookUnlikeItsNeighboursAndFaceIntoIt) {
  for (ModeData& mode : gm->modes) {
    SCOPED_TRACE(mode.modeName);
    GameObject* shell = mode.environment->Find("Shell");
    GameObject* rooms = mode.environment->Find("Rooms");
    ASSERT_TRUE(shell && rooms);
    std::map<std::string, VisibleBox> boxes;
    std::vector<std::pair<std::string, std::string>> joined;
    for (const auto& child : rooms->children()) {
      if (auto* r = child->GetComponent<VisibilityRoom>()) boxes[child->name()] = r->box();
      if (auto* p = child->GetComponent<VisibilityPortal>()) {
        ASSERT_EQ(p->rooms.size(), 2u) << child->name();
        joined.emplace_back(p->rooms[0]->name(), p->rooms[1]->name());
      }
    }
    ASSERT_GE(boxes.size(), 6u);
    std::map<std::string, std::string> looks;  // room -> look of its walls
    for (const auto& child : shell->children()) {
      GameObject* face = child.get();
      const std::string& name = face->name();
      if (name.rfind("Wall", 0) != 0 && name.rfind("Outer", 0) != 0) continue;
      auto* m = face->GetComponent<MeshRenderer>();
      if (!m) continue;  // the wall's collider; its faces show it
      const std::string room = name.substr(name.rfind('_') + 1);
      ASSERT_TRUE(boxes.count(room)) << name << " wears the look of no room";
      auto [it, fresh] = looks.emplace(room, LookOf(*m));
      EXPECT_EQ(it->second, LookOf(*m)) << name << " does not look like the other walls of " << room;
      // Inside its room, far enough to be left out with it while the room
      // is out of sight (a wall itself, on the edge, is in no room).
      EXPECT_TRUE(boxes[room].Holds(face->transform().position(), 0.05f)) << name << " stands outside " << room;
    }
    for (const auto& [room, box] : boxes) EXPECT_TRUE(looks.count(room)) << room << " has no walls of its own";
    for (const auto& [a, b] : joined)
      if (looks.count(a) && looks.count(b)) EXPECT_NE(looks[a], looks[b]) << a << " and " << b << " have the same walls";
  }
}

}  // namespace
}  // namespace lf
