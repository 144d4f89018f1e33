// The endless run screen measured as a player sees it, drawn headless at the window's
// 540 × 960 and a phone's 1080 × 1920 in both languages: every text inside its box, the
// interface inside the safe area, texts over the play field readable on every location's
// sky, the dim behind the loss card whole from its first frame, the card closing up around
// what it shows with the balloon that flew on its badge, and wind puffs that read on any
// sky without hiding the balloon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/platform/run_config.h"
#include "engine/render/camera.h"
#include "engine/render/presentation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "game/endless/GameUI.h"
#include "game/endless/WindFlowManager.h"
#include "game/lang/ArcadeLangSystem.h"
#include "game/lang/MyLangSystem.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/widgets.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/LocationsManager.h"
#include "tests/game/endless_rewards_fixture.h"

namespace {

using eng::Color;
using eng::Object;
using eng::Rect;
using eng::Vec2;
namespace ui = eng::ui;

// Relative luminance and contrast ratio of two colours (sRGB, as displays show them).
float luminance(Color c) {
  auto ch = [](float v) {
    return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
}
float contrast(Color a, Color b) {
  const float x = luminance(a) + 0.05f, y = luminance(b) + 0.05f;
  return std::max(x, y) / std::min(x, y);
}
Color over(Color back, Color front) {
  const float a = front.a;
  return {back.r + (front.r - back.r) * a, back.g + (front.g - back.g) * a,
          back.b + (front.b - back.b) * a, 1};
}

struct Size {
  int w, h;
};
const Size kSizes[] = {{540, 960}, {1080, 1920}};
std::string describe(Size s, int lang) {
  return std::to_string(s.w) + "x" + std::to_string(s.h) + (lang == 0 ? " ru" : " en");
}

class EndlessScreens : public EndlessRewardsTest {
 public:
  static void open_at(Size s, int lang, int loc = 0, int balloon = 0, uint64_t seed = 7) {
    open(
        [&] {
          MyLangSystem::langNum = lang;
          LocationsManager::locNum = loc;
          BallonsManager::ballNum = balloon;
        },
        seed, s.w, s.h);
    ASSERT_TRUE(eng::presentation().init_headless(s.w, s.h));
    run(1);
  }
  static Object* canvas() { return eng::engine().find("RunScreen"); }
  static Object* hud() { return canvas()->find_child("SafeArea"); }
  static Object* named_text(const char* name) {
    for (ui::Text* t : canvas()->get_all_in_children<ui::Text>(true))
      if (t->object()->name == name) return t->object();
    return nullptr;
  }
  static Rect screen_rect(const Object* o) { return o->get<ui::UIRect>()->screen_rect(); }
  /// The switched-on pictures and texts of the run screen.
  static std::vector<const Object*> graphics() {
    std::vector<const Object*> out;
    for (const ui::UIRect* r : canvas()->get_all_in_children<ui::UIRect>(false)) {
      const Object* o = r->object();
      if (!o->active_in_hierarchy()) continue;
      const ui::Text* t = o->get<ui::Text>();
      if (o->get<ui::Image>() || (t && !t->text.empty())) out.push_back(o);
    }
    return out;
  }

  /// Everything the flight can show at once: both messages, the praise of a long streak,
  /// the "+1" coin, the armour strip, the fire warning and the kick message.
  static void show_everything_in_flight() {
    quiet();
    GameContinue::armor = true;
    hold_ball(clear_spot());
    score()->scoreText->text = "888";
    missions()->rewardForSpeedText->text = ArcadeLangSystem::text(0) + "\nx12";
    contact()->bonText->text = ArcadeLangSystem::text(2);
    missions()->plusCristalsText->object()->set_active(true);
    contact()->armorPanel->set_active(true);
    contact()->healthLine->object()->child(1)->set_active(true);
    if (Object* kick = named_text("DontTouchText")) {
      kick->get<ui::Text>()->text = ArcadeLangSystem::text(4);
      kick->set_active(true);
    }
    run(40);  // the pops settle
  }
  static void show_pause() {
    game_ui()->PauseGame();
    run(40);
  }
  /// The loss card with everything it can show: the coins, "Collect X2" and the offer.
  static void show_loss() {
    burst_and_wait_for_panel();
    BallContact::CoinsInOneGame = 12;
    contact()->CoinsInOneText->text = "12";
    run(40);
  }
};

// ---------------------------------------------------------------------------------------
// Texts in their boxes

TEST_F(EndlessScreens, EveryTextFitsItsBoxInBothLanguagesAtBothSizes) {
  for (Size s : kSizes)
    for (int lang : {0, 1}) {
      SCOPED_TRACE(describe(s, lang));
      open_at(s, lang);
      for (int state = 0; state < 3; ++state) {
        if (state == 0) show_everything_in_flight();
        if (state == 1) show_pause();
        if (state == 2) {
          game_ui()->ContinueGame();
          show_loss();
        }
        int checked = 0;
        for (ui::Text* t : canvas()->get_all_in_children<ui::Text>(false)) {
          if (t->text.empty() || !t->object()->active_in_hierarchy()) continue;
          SCOPED_TRACE(t->object()->name + " \"" + t->text + "\"");
          const Vec2 box = t->object()->get<ui::UIRect>()->size();
          ASSERT_GT(t->drawn_font_size(), 0) << "drawn";
          EXPECT_LE(t->drawn_size().x, box.x + 1);
          EXPECT_LE(t->drawn_size().y, box.y + 1);
          // Fitted, but still at a size that reads.
          EXPECT_GE(t->drawn_font_size(), 0.72f * t->font_size);
          ++checked;
        }
        EXPECT_GT(checked, 3) << "state " << state;
      }
    }
}

// ---------------------------------------------------------------------------------------
// The safe area

// Nothing of the interface reaches into a phone's notch, status bar, rounded corners or
// gesture bar: every picture and text box lies inside the safe area (only the full-screen
// dims and the steering area span the screen).
TEST_F(EndlessScreens, InterfaceStaysInsideTheSafeArea) {
  for (Size s : kSizes) {
    SCOPED_TRACE(describe(s, 1));
    open_at(s, 1);
    const Rect safe = screen_rect(hud());
    const float k = static_cast<float>(s.w) / 1080;
    EXPECT_NEAR(safe.x, game::widgets::kSafeSide * k, 1);
    EXPECT_NEAR(static_cast<float>(s.h) - safe.top(), game::widgets::kSafeTop * k, 1);
    for (int state = 0; state < 3; ++state) {
      if (state == 0) show_everything_in_flight();
      if (state == 1) show_pause();
      if (state == 2) {
        game_ui()->ContinueGame();
        show_loss();
      }
      for (const Object* o : graphics()) {
        if (o->name == "TouchArea" || o->name == "PausePanel" || o->name == "LosePanel") continue;
        SCOPED_TRACE(o->name + " in state " + std::to_string(state));
        const Rect r = screen_rect(o);
        EXPECT_GE(r.x, safe.x - 1);
        EXPECT_LE(r.right(), safe.right() + 1);
        EXPECT_GE(r.y, safe.y - 1);
        EXPECT_LE(r.top(), safe.top() + 1);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------
// Texts over the play field

// The score and the speed praise stay up over whatever scrolls behind them. Behind every
// pixel of their boxes, in every location and at several heights of a climb, the text's
// fill or its ring stands off the background by a contrast of 3 (the large-text rule), and
// the fill stands off its ring.
TEST_F(EndlessScreens, TheScoreAndThePraiseReadOnEveryLocationsSky) {
  const Size s{540, 960};
  for (int loc = 0; loc < 6; ++loc) {
    SCOPED_TRACE("location " + std::to_string(loc));
    open_at(s, 1, loc);
    quiet();
    GameContinue::armor = true;
    missions()->rewardForSpeedText->text = ArcadeLangSystem::text(0) + "\nx3";
    for (int moment = 0; moment < 3; ++moment) {
      run_seconds(moment == 0 ? 0.5 : 7);  // the balloon climbs on, shielded
      for (ui::Text* t : {score()->scoreText.get(), missions()->rewardForSpeedText.get()}) {
        SCOPED_TRACE(t->object()->name);
        const Color fill = t->color;
        const Color ring = t->outline_color;
        if (ring.a > 0) {
          EXPECT_GE(contrast(fill, ring), 3.0f);
        }
        // What lies behind the box, the text itself hidden for one frame.
        t->object()->set_active(false);
        run(1);
        const Rect box = screen_rect(t->object());
        float worst = 99;
        for (float y = box.y + 2; y < box.top() - 2; y += 3)
          for (float x = box.x + 2; x < box.right() - 2; x += 3) {
            const Color bg = eng::presentation().pixel({x, y});
            float c = contrast(fill, bg);
            if (ring.a > 0 && t->outline_width >= 3) c = std::max(c, contrast(ring, bg));
            worst = std::min(worst, c);
          }
        t->object()->set_active(true);
        EXPECT_GE(worst, 3.0f) << "at " << moment;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------
// The loss card

// From the frame the loss card starts to pop in, its dim covers the whole screen at full
// strength; the card alone grows into place. Also on a second loss after a continue, which
// left the panel scaled to nothing.
TEST_F(EndlessScreens, TheDimCoversTheScreenFromTheLossCardsFirstFrame) {
  eng::run_config().ads_mode = "instant";  // a continue comes as soon as it is asked for
  for (Size s : kSizes) {
    SCOPED_TRACE(describe(s, 1));
    open_at(s, 1);
    quiet();
    for (int loss = 0; loss < 2; ++loss) {
      SCOPED_TRACE("loss " + std::to_string(loss + 1));
      burst_on_saw();
      int frames = 0;
      while (!panel_shown() && frames < 4 * 45) {
        run(1);
        ++frames;
      }
      ASSERT_TRUE(panel_shown());
      const float dim = lose_panel()->get<ui::Image>()->color.a;
      for (int f = 0; f < 30; ++f) {
        const Rect r = screen_rect(lose_panel());
        EXPECT_LE(r.x, 0.5f) << "frame " << f;
        EXPECT_LE(r.y, 0.5f) << "frame " << f;
        EXPECT_GE(r.right(), s.w - 0.5f) << "frame " << f;
        EXPECT_GE(r.top(), s.h - 0.5f) << "frame " << f;
        EXPECT_EQ(lose_panel()->get<ui::Image>()->color.a, dim);
        EXPECT_FLOAT_EQ(lose_panel()->get<eng::Animation>()->self_alpha(), 1) << "frame " << f;
        run(1);
      }
      if (loss == 0) {
        click("ContPanel");
        run(5);
        ASSERT_FALSE(LoseScript::lose) << "continued";
        run_seconds(3.5);  // the armour runs out
      }
    }
  }
}

// The card is laid out for what it shows: no empty band between its rows or under the last,
// and it closes up when "Collect X2" or the offer goes.
TEST_F(EndlessScreens, TheLossCardClosesUpAroundWhatItShows) {
  for (Size s : kSizes) {
    SCOPED_TRACE(describe(s, 1));
    open_at(s, 1);
    quiet();
    show_loss();
    const float k = static_cast<float>(s.w) / 1080;  // canvas units to pixels
    Object* card = lose_panel()->child(0);
    float previous_height = 1e9f;
    for (int shown = 0; shown < 3; ++shown) {
      SCOPED_TRACE("step " + std::to_string(shown));
      if (shown == 1) {  // the offer withdrawn for the run
        GameContinue::showButton = false;
        offer()->set_active(false);
      }
      if (shown == 2) {  // "Collect X2" used
        collect()->set_active(false);
        BallContact::CoinsInOneGame = 0;
      }
      run(2);
      // The rows top to bottom: the score lines, then the card's own rows that show.
      std::vector<Rect> rows = {screen_rect(lose_panel()->child(1))};
      for (const char* name : {"Earned", "CollectX2But", "ContPanel", "Exits", "WatchRun"}) {
        const Object* o = card->find_child(name);
        if (o && o->active_in_hierarchy()) rows.push_back(screen_rect(o));
      }
      std::sort(rows.begin(), rows.end(), [](const Rect& a, const Rect& b) { return a.y > b.y; });
      for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].y - rows[i].top(), 70 * k) << "gap above row " << i;
      const Rect c = screen_rect(card);
      EXPECT_LE(rows.back().y - c.y, 90 * k) << "space under the last row";
      EXPECT_LT(c.h, previous_height) << "closes up";
      previous_height = c.h;
    }
  }
}

// The badge shows the balloon that was flying, whichever of the collection it was.
TEST_F(EndlessScreens, TheLossBadgeShowsTheBalloonThatFlew) {
  for (int kind : {0, 5, 13, 21}) {
    SCOPED_TRACE(game::art::kBalloonNames[kind]);
    open_at({540, 960}, 1, 0, kind);
    ASSERT_EQ(ball()->name, game::art::kBalloonNames[kind]);
    quiet();
    burst_and_wait_for_panel();
    run(2);
    const Object* icon = lose_panel()->find_child("Card/Ribbon/Badge/Icon");
    ASSERT_NE(icon, nullptr);
    const auto& sprite = icon->get<ui::Image>()->sprite;
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, std::string("balloon ") + game::art::kBalloonNames[kind]);
  }
}

// ---------------------------------------------------------------------------------------
// Wind puffs

// A puff reads against the sky of every location over its flight (its colour laid over
// the sky there differs from it by a contrast of at least 1.4 on average over its life),
// and it is thin by the time it meets the balloon (alpha at most 0.45), so the balloon is
// never hidden behind its own wind.
TEST_F(EndlessScreens, WindPuffsReadOnEverySkyWithoutHidingTheBalloon) {
  const Size s{540, 960};
  for (int loc = 0; loc < 6; ++loc) {
    SCOPED_TRACE("location " + std::to_string(loc));
    open_at(s, 1, loc);
    quiet();
    hold_ball(clear_spot());
    run(2);
    // Sky left of the balloon's column, where the wind blows past it.
    std::vector<Color> sky;
    for (float y = s.h * 0.35f; y < s.h * 0.65f; y += 9)
      for (float x = s.w * 0.22f; x < s.w * 0.38f; x += 9)
        sky.push_back(eng::presentation().pixel({x, y}));
    Object* tools = eng::engine().find("InstrumentsParent");
    ASSERT_NE(tools, nullptr);
    for (const eng::ObjectRef& ref : tools->children()) {
      const Object* tool = ref.get();
      if (!tool || tool->child_count() < 3) continue;
      SCOPED_TRACE(tool->name);
      const auto* em = tool->child(2)->get<eng::ParticleEmitter>();
      ASSERT_NE(em, nullptr);
      const auto* flow = tool->child(0)->get<WindFlowManager>();
      const bool pulls = flow && flow->windFlowDirection < 0;
      const float at_balloon = pulls ? em->start_color.a : em->end_color.a;
      EXPECT_LE(at_balloon, 0.45f);
      float worst = 99;
      for (const Color& bg : sky) {
        float sum = 0;
        int n = 0;
        for (float t = 0.1f; t < 1; t += 0.2f, ++n)
          sum += contrast(over(bg, eng::lerp(em->start_color, em->end_color, t)), bg);
        worst = std::min(worst, sum / static_cast<float>(n));
      }
      EXPECT_GE(worst, 1.4f);
    }
  }
}

// A black wall stands off every location's sky: scanning across its edge, some of it (its
// body or its rim) differs from the sky just outside by a contrast of 3 at least.
TEST_F(EndlessScreens, BlackWallsStandOffEveryLocationsSky) {
  const Size s{540, 960};
  for (int loc = 0; loc < 6; ++loc) {
    SCOPED_TRACE("location " + std::to_string(loc));
    open_at(s, 1, loc);
    quiet();
    hold_ball(clear_spot());
    const float px = static_cast<float>(s.w) / 17.7f;  // pixels a world unit, about
    // Across the middle of the view, wherever the balloon is held.
    const float ball_y = eng::Camera::main()->world_to_screen_point(ball()->position()).y;
    Object* wall =
        copy(spawner()->blackWalls[0],
             ball()->position() + eng::Vec3{0, (static_cast<float>(s.h) * 0.45f - ball_y) / px, 0});
    run(2);
    const eng::Vec3 at = eng::Camera::main()->world_to_screen_point(wall->position());
    for (float dx : {-2.0f, 0.0f, 2.0f}) {
      const Color sky = eng::presentation().pixel({at.x + dx * px, at.y + 1.4f * px});
      float best = 0;
      for (float dy = 0; dy < 0.8f * px; dy += 1)
        best =
            std::max(best, contrast(eng::presentation().pixel({at.x + dx * px, at.y + dy}), sky));
      EXPECT_GE(best, 3.0f) << "across the wall " << dx << " units from its middle";
    }
    eng::engine().destroy(wall);
  }
}

// The top of the view is where hazards come in: the praise, the bonus message and the "+1"
// coin each go away after their while, also when nothing else takes them down (a coin that
// never reached the balloon), and the "+1" never stays behind as a faded ghost.
TEST_F(EndlessScreens, ThePraiseTheBonusAndThePlusOneGoAwayAfterTheirTime) {
  open_at({540, 960}, 1);
  show_everything_in_flight();  // 40 frames
  ui::Text* praise = missions()->rewardForSpeedText.get();
  ui::Text* bonus = contact()->bonText.get();
  ui::Text* plus = missions()->plusCristalsText.get();
  EXPECT_FALSE(praise->text.empty());
  EXPECT_FALSE(bonus->text.empty());
  run_seconds(0.5);
  EXPECT_FALSE(plus->object()->active_in_hierarchy()) << "the coin's while is over already";
  plus->object()->set_active(true);  // the next coin
  run_seconds(0.8);
  plus->get_component<eng::Animation>()->play();  // and another while it is up
  run_seconds(0.8);
  EXPECT_TRUE(plus->object()->active_in_hierarchy()) << "up for the second coin's while";
  run_seconds(3);
  EXPECT_TRUE(praise->text.empty());
  EXPECT_TRUE(bonus->text.empty());
  EXPECT_FALSE(plus->object()->active_in_hierarchy());
  // A new praise comes back for its own while.
  praise->text = ArcadeLangSystem::text(0) + "\nx13";
  run_seconds(1);
  EXPECT_FALSE(praise->text.empty());
}

// The pause panel's buttons lie side by side, none over another (the round mode button
// once covered a corner of Menu), at both sizes in both languages.
TEST_F(EndlessScreens, ThePausePanelsButtonsLieClearOfEachOther) {
  for (Size s : kSizes)
    for (int lang : {0, 1}) {
      SCOPED_TRACE(describe(s, lang));
      open_at(s, lang);
      show_pause();
      const char* names[] = {"Continue", "Restart", "Menu", "Mode"};
      std::vector<Rect> rects;
      for (const char* n : names) {
        const Object* b = nullptr;
        for (const ui::UIRect* r : canvas()->get_all_in_children<ui::UIRect>(false))
          if (r->object()->name == n && r->object()->active_in_hierarchy()) b = r->object();
        ASSERT_NE(b, nullptr) << n;
        rects.push_back(screen_rect(b));
      }
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
          const Rect& a = rects[i];
          const Rect& b = rects[j];
          EXPECT_TRUE(a.right() <= b.x || b.right() <= a.x || a.top() <= b.y || b.top() <= a.y)
              << names[i] << " over " << names[j];
        }
    }
}

// While a tool blows, its wind is drawn as far as it reaches: along the way it blows, the
// drawing stands off the sky (against the same frame without it) near the nozzle and still
// near the end of its reach, on every location's sky.
TEST_F(EndlessScreens, TheWindIsDrawnAsFarAsItReachesOnEverySky) {
  const Size s{540, 960};
  for (int loc = 0; loc < 6; ++loc) {
    SCOPED_TRACE("location " + std::to_string(loc));
    open_at(s, 1, loc);
    quiet();
    hold_ball(clear_spot());
    const eng::Vec3 b = eng::Camera::main()->world_to_screen_point(ball()->position());
    // The finger under the balloon: the tool blows up at it.
    eng::input().push_press(0, {b.x, 300});
    run(10);
    Object* reach = nullptr;
    eng::engine().for_each_object([&](Object* o) {
      if (!reach && o->name == "WindReach" && o->active_in_hierarchy()) reach = o;
    });
    ASSERT_NE(reach, nullptr) << "a tool blowing";
    const auto* box = reach->parent()->get<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The zone's box runs along its local z; the drawing's x runs the same way, from the
    // zone's origin.
    const eng::Vec3 c = box->center();
    const float half = box->size().z / 2;
    const float near_end = -(c.z + half), far_end = -(c.z - half);
    auto shot = [&] {
      std::vector<Color> px;
      for (float t = 0.05f; t <= 0.951f; t += 0.05f)
        for (float side = -0.4f; side <= 0.401f; side += 0.02f) {
          const eng::Vec3 w = reach->transform_point(
              {near_end + (far_end - near_end) * t, side * box->size().y, 0});
          const eng::Vec3 p = eng::Camera::main()->world_to_screen_point(w);
          px.push_back(eng::presentation().pixel({p.x, p.y}));
        }
      return px;
    };
    eng::presentation().draw_frame();
    const std::vector<Color> with = shot();
    reach->set_active(false);
    eng::presentation().draw_frame();
    const std::vector<Color> without = shot();
    reach->set_active(true);
    float first_half = 0, last_quarter = 0;
    for (size_t i = 0; i < with.size(); ++i) {
      const float k = contrast(with[i], without[i]);
      const float t = static_cast<float>(i / 41) / static_cast<float>(with.size() / 41);
      if (t < 0.5f) first_half = std::max(first_half, k);
      if (t >= 0.7f) last_quarter = std::max(last_quarter, k);
    }
    std::printf("location %d: wind drawn %.2f near the tool, %.2f near its reach\n", loc,
                first_half, last_quarter);
    EXPECT_GE(first_half, 1.5f) << "the wind drawn near the tool";
    EXPECT_GE(last_quarter, 1.5f) << "and still drawn near the end of its reach";
    eng::input().push_release(0, {b.x, 300});
    run(1);
  }
}

}  // namespace
