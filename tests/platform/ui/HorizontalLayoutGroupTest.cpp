/*
 * Checks that a row places its active slots from the left by padding, width and spacing, and
 * rearranges them as a slot hides, moves last and returns.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace lf::platform {
namespace {

TEST(HorizontalLayoutGroup, PlacesActiveChildrenInChildOrderAndSkipsHiddenOnes) {
  Runtime rt;
  GameObject* row = rt.CreateObject("Row");
  row->AddComponent<RectTransform>();
  GameObject* slots[3];
  for (int k = 0; k < 3; ++k) {
    slots[k] = rt.CreateObject("Slot" + std::to_string(k), row);
    slots[k]->AddComponent<RectTransform>()->sizeDelta = {100, 100};
  }
  auto* layout = row->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 10;
  layout->paddingLeft = 5;
  layout->Arrange();
  // Padding 5 plus two steps of 100 wide and 10 apart: 5 + 2 * 110 = 225.
  EXPECT_EQ(slots[2]->GetComponent<RectTransform>()->anchoredPosition, Vec2(225, 0));

  // The first one hides and goes last: the others close up.
  slots[0]->SetActive(false);
  slots[0]->SetAsLastSibling();
  // No call to Arrange this time: running a frame is enough to update the row.
  rt.Frame(0.02f);
  EXPECT_EQ(row->child(2), slots[0]);
  EXPECT_EQ(slots[1]->GetComponent<RectTransform>()->anchoredPosition, Vec2(5, 0));
  EXPECT_EQ(slots[2]->GetComponent<RectTransform>()->anchoredPosition, Vec2(115, 0));
  // Shown again, it takes the last place, not its old first one.
  slots[0]->SetActive(true);
  rt.Frame(0.02f);
  EXPECT_EQ(slots[0]->GetComponent<RectTransform>()->anchoredPosition, Vec2(225, 0));
}

}  // namespace
}  // namespace lf::platform
