// Room visibility on a small plan: three rooms in a row along x (West,
// Middle, East, each 4 wide), a doorway between each pair, and a side room
// (North) off the middle one.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>

#include "platform/render/RoomVisibility.h"

namespace lf::platform {
namespace {

// The values index Rooms() and the names in Seen, and stand for rooms in the portals, so all three
// must keep this order.
enum Room { West, Middle, East, North };

std::vector<VisibleBox> Rooms() {
  // Neighbouring boxes share a face: West ends at x = -2, where Middle begins. No gap is left for
  // the walls.
  return {{{-6, 0, -2}, {-2, 3, 2}}, {{-2, 0, -2}, {2, 3, 2}}, {{2, 0, -2}, {6, 3, 2}}, {{-2, 0, -6}, {2, 3, -2}}};
}

// Doorways are 1.5 wide and 2.2 high, through a 0.2 wall.
std::vector<RoomPortal> Portals(bool westOpen, bool eastOpen, bool northOpen) {
  // Each portal box straddles the shared face of its two rooms: the west doorway runs from x =
  // -2.1 to -1.9 around the face at x = -2.
  return {{West, Middle, {{-2.1f, 0, -0.75f}, {-1.9f, 2.2f, 0.75f}}, westOpen},
          {Middle, East, {{1.9f, 0, -0.75f}, {2.1f, 2.2f, 0.75f}}, eastOpen},
          {Middle, North, {{-0.75f, 0, -2.1f}, {0.75f, 2.2f, -1.9f}}, northOpen}};
}

// A 60-degree camera at `eye` looking along `look`.
Mat4 View(Vec3 eye, Vec3 look) {
  // World to clip space, so the view is applied first. At 16:9 the half width in view is tan(30°)
  // * 16/9, about 1.03 per unit of depth. Up is +y, so `look` must not be vertical.
  return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f) * glm::lookAt(eye, eye + look, Vec3(0, 1, 0));
}

// Joins the names of the set flags in Room order, whatever order the rooms were reached in. Takes
// at most four flags, one per name.
std::string Seen(const std::vector<bool>& seen) {
  const char* names[] = {"West", "Middle", "East", "North"};
  std::string out;
  for (size_t r = 0; r < seen.size(); ++r)
    if (seen[r]) out += std::string(out.empty() ? "" : " ") + names[r];
  return out;
}

TEST(RoomVisibility, RoomsAreSeenThroughOpenDoorwaysInView) {
  struct Case {
    const char* name;
    Vec3 eye, look;
    bool westOpen, eastOpen, northOpen;
    const char* seen;
  };
  // Whether a side doorway is in view depends on how far back the eye stands. Looking north from z
  // = 1.5, the far edge of the west doorway (z = -0.75) is 2.25 deep, where the view reaches 2.3
  // to each side, past the wall at 2. From z = 0 it is 0.75 deep and the view reaches only 0.77.
  // In the last case x = 2 is the face Middle and East share, and the expected result needs it to
  // count as inside neither.
  const Case cases[] = {
      {"in the middle looking east, all open", {0, 1.6f, 0}, {1, 0, 0}, true, true, true, "Middle East"},
      {"in the middle looking east, east door shut", {0, 1.6f, 0}, {1, 0, 0}, true, false, true, "Middle"},
      {"in the middle looking north", {0, 1.6f, 0}, {0, 0, -1}, true, true, true, "Middle North"},
      {"by the middle's south wall looking north: every doorway in view", {0, 1.6f, 1.5f}, {0, 0, -1}, true, true, true,
       "West Middle East North"},
      {"the same with the west door shut", {0, 1.6f, 1.5f}, {0, 0, -1}, false, true, true, "Middle East North"},
      {"in the west room looking east: through the middle to the east", {-5, 1.6f, 0}, {1, 0, 0}, true, true, true,
       "West Middle East"},
      {"in the west room looking east, west door shut", {-5, 1.6f, 0}, {1, 0, 0}, false, true, true, "West"},
      {"in the west room looking west: nothing behind", {-5, 1.6f, 0}, {-1, 0, 0}, true, true, true, "West"},
      {"in the east room looking west: on through the middle, the side room hidden", {5, 1.6f, 0}, {-1, 0, 0}, true,
       true, true, "West Middle East"},
      {"in the east room looking west from its corner: the side room through both doorways", {5, 1.6f, 1.9f},
       {-1, 0, -0.5f}, false, true, true, "Middle East North"},
      {"outside every room: all of them", {0, 1.6f, 10}, {0, 0, -1}, false, false, false, "West Middle East North"},
      {"standing in a doorway (in no room): all of them", {2, 1.6f, 0}, {1, 0, 0}, false, false, false,
       "West Middle East North"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The eye is passed beside the matrix and must be the one the matrix was built from.
    EXPECT_EQ(Seen(VisibleRooms(Rooms(), Portals(c.westOpen, c.eastOpen, c.northOpen), c.eye, View(c.eye, c.look))),
              c.seen);
  }
}

TEST(RoomVisibility, BoxesAgainstTheView) {
  const auto planes = FrustumPlanes(View({0, 1.6f, 0}, {0, 0, -1}));
  struct Case {
    const char* name;
    VisibleBox box;
    bool inside;
  };
  // A box counts as inside when part of it is: one has its left end far outside, and one surrounds
  // the eye with corners behind it. The far plane is 100 away, so a box starting at 150 is out.
  const Case cases[] = {
      {"ahead", {{-0.5f, 1, -5}, {0.5f, 2, -4}}, true},
      {"behind", {{-0.5f, 1, 4}, {0.5f, 2, 5}}, false},
      {"far to the right", {{30, 1, -5}, {31, 2, -4}}, false},
      {"reaching in from the left", {{-30, 1, -5}, {0, 2, -4}}, true},
      {"around the eye", {{-1, 0, -1}, {1, 3, 1}}, true},
      {"past the far plane", {{-0.5f, 1, -200}, {0.5f, 2, -150}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxInFrustum(planes, c.box), c.inside) << c.name;
}

TEST(RoomVisibility, PortalsNamingNoRoomAreIgnored) {
  std::vector<RoomPortal> portals = Portals(true, true, true);
  // Both extra boxes contain the eye, so only their room numbers, 17 and -1, can rule them out.
  // The result must match the plain look north from the middle.
  portals.push_back({Middle, 17, {{-1, 0, -1}, {1, 2, 1}}, true});
  portals.push_back({-1, East, {{-1, 0, -1}, {1, 2, 1}}, true});
  EXPECT_EQ(Seen(VisibleRooms(Rooms(), portals, {0, 1.6f, 0}, View({0, 1.6f, 0}, {0, 0, -1}))), "Middle North");
  // With no rooms at all, every portal names a missing one, and the result has no flags.
  EXPECT_TRUE(VisibleRooms({}, portals, {0, 1.6f, 0}, View({0, 1.6f, 0}, {0, 0, -1})).empty());
}

}  // namespace
}  // namespace lf::platform
