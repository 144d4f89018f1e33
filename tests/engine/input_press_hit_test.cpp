// The element under a press as the interface was when the finger went down: a button that
// closes its panel on a quick tap (press and release in one frame) still reads as pressed.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/startup.h"
#include "engine/ui/input.h"
#include "engine/ui/widgets.h"

using namespace eng;
using namespace eng::ui;

namespace {

TEST(InputPressHit, IsTheElementUnderThePressAsItWasThen) {
  reset_engine();
  input().world_picker = [](Vec2) -> Object* { return nullptr; };
  Object* canvas = make_canvas("Canvas")->object();
  Image* list = make_image(canvas, "List", Place::fill(), {0, 0, 1, 1});
  Image* panel = make_panel(canvas, "Panel", {0, 0, 0, 0.5f});
  ObjectRef p = panel->object();
  panel->object()->add<Button>()->on_click.push_back([p] { p->set_active(false); });
  engine().frame(1.0 / 45);
  EXPECT_EQ(input().press_hit(), nullptr);

  const Vec2 mid{540, 960};
  input().push_press(0, mid);
  input().push_release(0, mid);
  engine().frame(1.0 / 45);
  EXPECT_FALSE(panel->object()->active_self());  // the tap closed it
  EXPECT_EQ(input().press_hit(), panel->object());
  EXPECT_EQ(raycast(mid), list->object());  // now the list is on top

  input().push_press(0, mid);
  engine().frame(1.0 / 45);
  EXPECT_EQ(input().press_hit(), list->object());
  input().push_release(0, mid);
  engine().frame(1.0 / 45);
  // A cleared input forgets it.
  input().clear();
  EXPECT_EQ(input().press_hit(), nullptr);
  reset_engine();
}

}  // namespace
