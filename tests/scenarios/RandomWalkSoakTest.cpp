#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "RandomWalk.h"
#include "ScenarioRun.h"

namespace lf::test {
namespace {

// Each building mashed by random-walk scripts of several seeds: the player
// must end every run inside the building (between its outer walls, over its
// floor, under its ceiling) without ever having been rescued from a fall.
struct SoakCase {
  const char* building;
  int mode;  // counted from 1
};

class Soak : public ::testing::TestWithParam<SoakCase> {};

// The building's ceiling slab as the level scene file places it: it spans
// the building, outer walls included.
nlohmann::json CeilingOf(const std::string& building) {
  std::ifstream in(std::string(LF_CONTENT_DIR) + "/scenes/Level.json");
  const nlohmann::json level = nlohmann::json::parse(in);
  for (const auto& o : level["objects"]) {
    if (o["name"] != building) continue;
    for (const auto& part : o["children"])
      if (part["name"] == "Shell")
        for (const auto& piece : part["children"])
          if (piece["name"] == "Ceiling") return piece;
  }
  return nullptr;
}

TEST_P(Soak, ARandomWalkNeverLeavesTheBuilding) {
  const SoakCase& c = GetParam();
  constexpr long kFrames = 2400;
  for (unsigned seed : {11u, 23u, 37u, 41u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    app::LaunchOptions options;
    options.mode = c.mode;
    options.progression = 1;
    auto run = ScenarioRun::Play(std::string("soak-") + c.building, kFrames, RandomWalk::Script(seed, kFrames),
                                 ScenarioRun::PastTutorial(), options);
    ASSERT_TRUE(run.scriptFailures.empty()) << run.scriptFailures.front();
    const nlohmann::json ceiling = CeilingOf(c.building);
    const auto* player = run.Object("Player");
    const auto* rescue = run.Fields("Player", "FallRescue");
    const auto* start = run.Object(std::string(c.building) + "/StartPoints/Start1");
    ASSERT_TRUE(!ceiling.is_null() && player && rescue && start);
    const auto& mid = ceiling["position"];
    const auto& size = ceiling["scale"];
    const auto& p = (*player)["position"];
    const float x = p[0].get<float>(), y = p[1].get<float>(), z = p[2].get<float>();
    EXPECT_LT(std::abs(x - mid[0].get<float>()), size[0].get<float>() / 2) << "x " << x;
    EXPECT_LT(std::abs(z - mid[2].get<float>()), size[2].get<float>() / 2) << "z " << z;
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y + 1, mid[1].get<float>() - size[1].get<float>() / 2) << "y " << y;
    EXPECT_EQ((*rescue)["rescues"], 0) << "the player fell out of the building on the way";
    // The walk did go somewhere.
    const auto& s0 = (*start)["position"];
    EXPECT_GT(std::hypot(x - s0[0].get<float>(), z - s0[2].get<float>()), 1.0f) << "the player never left the start";
  }
}

INSTANTIATE_TEST_SUITE_P(Buildings, Soak,
                         ::testing::Values(SoakCase{"Flat", 1}, SoakCase{"JewelleryShop", 2}, SoakCase{"Bank", 3}),
                         [](const auto& info) { return std::string(info.param.building); });

}  // namespace
}  // namespace lf::test
