// The vertical stack: rows top down across the box's width at their own heights, those that
// do not fit hidden (and shown again when room is made), rows being destroyed skipped.
#include "UiFixture.h"
#include "ui/VerticalStack.h"

namespace redline::testing {
namespace {

struct Stack : UiFixture {
  SceneObject* box = nullptr;
  Stack() {
    box = &Element("Rows", 400, 300, 300, 100);  // top edge at y 350
    With([&] { box->AddComponent<VerticalStack>().spacing = 5; });
  }
  SceneObject& Row(const std::string& name, float height) { return Element(name, 0, 0, 50, height, box); }
  // The row's top and bottom edge and width on the screen.
  std::vector<float> Edges(SceneObject& row) {
    return With([&] {
      const auto c = row.GetComponent<ScreenRect>()->ScreenCorners();
      return std::vector<float>{c[1].y, c[0].y, c[2].x - c[1].x};
    });
  }
};

TEST_F(Stack, RowsGoTopDownAtTheirHeightsAndThoseThatDoNotFitAreHiddenUntilThereIsRoom) {
  SceneObject& first = Row("First", 40);
  SceneObject& second = Row("Second", 30);
  SceneObject& third = Row("Third", 30);  // would end 110 below the top: 10 too far
  h.Step();
  EXPECT_EQ(Edges(first), (std::vector<float>{350, 310, 300}));
  EXPECT_EQ(Edges(second), (std::vector<float>{305, 275, 300}));
  EXPECT_TRUE(second.ActiveSelf());
  EXPECT_FALSE(third.ActiveSelf());

  With([&] { Objects::Destroy(first); });
  h.Step(2);
  EXPECT_EQ(Edges(second), (std::vector<float>{350, 320, 300})) << "the destroyed row took no place";
  EXPECT_TRUE(third.ActiveSelf());
  EXPECT_EQ(Edges(third), (std::vector<float>{315, 285, 300}));
}

}  // namespace
}  // namespace redline::testing
