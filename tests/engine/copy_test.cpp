// Copies of components: every setting reaches a copy of a template, and no run-time state
// (live particles, a body in the world, a glide, a playing clip, a press) comes along.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/startup.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_view.h"

using namespace eng;

namespace {

// The copies are stepped at 45 frames a second.
constexpr double kDt = 1.0 / 45;

// Resets the engine around each test, which also clears the templates and copies that the tests
// leave behind.
class ComponentCopy : public ::testing::Test {
 protected:
  void SetUp() override { reset_engine(); }
  void TearDown() override { reset_engine(); }
  static void run(int frames) {
    for (int i = 0; i < frames; ++i) engine().frame(kDt);
  }
};

// One component: sets every field of the template's component to a value other than its
// default, then checks each on the copy (which may also look at the copy's own children).
struct CopyCase {
  // Labels failures in the trace and gives the template its name, such as "ButtonTemplate".
  const char* component;
  // Runs on the bare template, so it adds the component itself along with any children or
  // neighbours it refers to.
  std::function<void(Object* tmpl)> set_every_field;
  // Called twice on each copy, before and after a frame, so it must look at settings alone and not
  // at anything that changes as time passes.
  std::function<void(const Object* copy)> check;
};

// The four channels differ from one another, so a channel that is dropped or swapped shows up in
// the comparison.
const Color kTeal{0.1f, 0.6f, 0.55f, 0.8f};
const Color kPlum{0.5f, 0.2f, 0.45f, 0.3f};

// Builds one entry per component type. To cover a new setting, give it a value other than its
// default in the first function and check it in the second; left at its default, a lost setting
// would go unnoticed.
std::vector<CopyCase> copy_cases() {
  std::vector<CopyCase> cases;

  cases.push_back({"ParticleEmitter",
                   [](Object* t) {
                     auto* e = t->add<ParticleEmitter>();
                     // The enabled flag is a setting like the others. With the emitter off, the
                     // frame run between the two checks has nothing to emit.
                     e->set_enabled(false);
                     e->play_on_enable = false;
                     e->looping = false;
                     e->duration = 2.5f;
                     e->rate_over_time = 33;
                     // Two different bursts, so that the number, the order and both fields of each
                     // entry are covered.
                     e->bursts = {{0.25f, 7}, {1.5f, 3}};
                     e->max_particles = 77;
                     // Each min and max pair gets two different values, so a mix-up between them
                     // can't pass.
                     e->lifetime_min = 0.3f;
                     e->lifetime_max = 0.9f;
                     e->start_speed_min = 1.5f;
                     e->start_speed_max = 4.5f;
                     e->start_size_min = 0.05f;
                     e->start_size_max = 0.35f;
                     e->end_size = 0.25f;
                     e->start_color = kTeal;
                     e->end_color = kPlum;
                     e->direction = ParticleEmitter::Direction::Around;
                     e->angle = 70;
                     e->radius = 0.6f;
                     e->gravity_factor = -0.4f;
                     e->world_space = false;
                     e->collides = true;
                     e->collide_with_triggers = true;
                   },
                   [](const Object* c) {
                     const auto* e = c->get<ParticleEmitter>();
                     // An ASSERT returns from this function alone: the remaining checks of this
                     // component are skipped, while the test goes on with its next step and the
                     // other components.
                     ASSERT_NE(e, nullptr);
                     EXPECT_FALSE(e->enabled());
                     EXPECT_FALSE(e->play_on_enable);
                     EXPECT_FALSE(e->looping);
                     // Floats are compared exactly throughout these cases. A copy involves no
                     // arithmetic, so the same literal must come back bit for bit.
                     EXPECT_EQ(e->duration, 2.5f);
                     EXPECT_EQ(e->rate_over_time, 33);
                     // Checked before indexing, since reading past the end of a shorter list would
                     // be undefined.
                     ASSERT_EQ(e->bursts.size(), 2u);
                     EXPECT_EQ(e->bursts[0].time, 0.25f);
                     EXPECT_EQ(e->bursts[0].count, 7);
                     EXPECT_EQ(e->bursts[1].time, 1.5f);
                     EXPECT_EQ(e->bursts[1].count, 3);
                     EXPECT_EQ(e->max_particles, 77);
                     EXPECT_EQ(e->lifetime_min, 0.3f);
                     EXPECT_EQ(e->lifetime_max, 0.9f);
                     EXPECT_EQ(e->start_speed_min, 1.5f);
                     EXPECT_EQ(e->start_speed_max, 4.5f);
                     EXPECT_EQ(e->start_size_min, 0.05f);
                     EXPECT_EQ(e->start_size_max, 0.35f);
                     EXPECT_EQ(e->end_size, 0.25f);
                     EXPECT_EQ(e->start_color, kTeal);
                     EXPECT_EQ(e->end_color, kPlum);
                     EXPECT_EQ(e->direction, ParticleEmitter::Direction::Around);
                     EXPECT_EQ(e->angle, 70);
                     EXPECT_EQ(e->radius, 0.6f);
                     EXPECT_EQ(e->gravity_factor, -0.4f);
                     EXPECT_FALSE(e->world_space);
                     EXPECT_TRUE(e->collides);
                     EXPECT_TRUE(e->collide_with_triggers);
                   }});

  cases.push_back({"Rigidbody",
                   [](Object* t) {
                     // The body's settings go through setters and are read back through getters,
                     // so this covers what the component reports and not how it stores it.
                     auto* rb = t->add<Rigidbody>();
                     rb->set_mass(3.5f);
                     rb->set_drag(0.7f);
                     rb->set_angular_drag(1.25f);
                     rb->set_use_gravity(false);
                     // A kinematic body isn't moved by forces, so the frame between the checks
                     // leaves it where it is.
                     rb->set_kinematic(true);
                     rb->set_freeze_rotation(true);
                     rb->set_continuous(true);
                   },
                   [](const Object* c) {
                     const auto* rb = c->get<Rigidbody>();
                     ASSERT_NE(rb, nullptr);
                     EXPECT_EQ(rb->mass(), 3.5f);
                     EXPECT_EQ(rb->drag(), 0.7f);
                     EXPECT_EQ(rb->angular_drag(), 1.25f);
                     EXPECT_FALSE(rb->use_gravity());
                     EXPECT_TRUE(rb->is_kinematic());
                     EXPECT_TRUE(rb->freeze_rotation());
                     EXPECT_TRUE(rb->continuous());
                   }});

  // The shared collider settings on each shape, then each shape's own.
  auto set_collider = [](Collider* col) {
    // Works through the base class, so the three shapes share one list of common settings. A
    // setting added to Collider belongs here and in check_collider.
    col->set_trigger(true);
    col->set_center({0.25f, -0.5f, 0.125f});
    col->set_friction(0.15f);
    col->set_bounciness(0.85f);
  };
  // The counterpart of set_collider; the two must name the same values.
  auto check_collider = [](const Collider* col) {
    EXPECT_TRUE(col->is_trigger());
    EXPECT_EQ(col->center(), (Vec3{0.25f, -0.5f, 0.125f}));
    EXPECT_EQ(col->friction(), 0.15f);
    EXPECT_EQ(col->bounciness(), 0.85f);
  };
  // The shape cases capture by value because the two helpers are locals of this function, while
  // the stored functions are called after it has returned.
  cases.push_back({"CircleCollider",
                   [=](Object* t) {
                     auto* col = t->add<CircleCollider>();
                     set_collider(col);
                     col->set_radius(1.75f);
                   },
                   [=](const Object* c) {
                     const auto* col = c->get<CircleCollider>();
                     ASSERT_NE(col, nullptr);
                     check_collider(col);
                     EXPECT_EQ(col->radius(), 1.75f);
                   }});
  cases.push_back({"BoxCollider",
                   [=](Object* t) {
                     auto* col = t->add<BoxCollider>();
                     set_collider(col);
                     // Three different sizes, so swapped axes would show.
                     col->set_size({2, 0.5f, 3});
                   },
                   [=](const Object* c) {
                     const auto* col = c->get<BoxCollider>();
                     ASSERT_NE(col, nullptr);
                     check_collider(col);
                     EXPECT_EQ(col->size(), (Vec3{2, 0.5f, 3}));
                   }});
  cases.push_back({"PolygonCollider",
                   [=](Object* t) {
                     auto* col = t->add<PolygonCollider>();
                     set_collider(col);
                     // The points are compared as a list, so their order has to survive as well as
                     // their positions.
                     col->set_points({{0, 1}, {-1, -1}, {1, -1}});
                     col->set_depth(0.4f);
                   },
                   [=](const Object* c) {
                     const auto* col = c->get<PolygonCollider>();
                     ASSERT_NE(col, nullptr);
                     check_collider(col);
                     EXPECT_EQ(col->points(), (std::vector<Vec2>{{0, 1}, {-1, -1}, {1, -1}}));
                     EXPECT_EQ(col->depth(), 0.4f);
                   }});

  // A list whose content and viewport are the template's own children: the copy's
  // references point at the copy's children.
  cases.push_back({"ScrollView",
                   [](Object* t) {
                     // Created with t as the parent, so both children belong to the template and
                     // are copied along with it.
                     auto* view = engine().create_template("Viewport", t)->add<ui::UIRect>();
                     auto* content = engine().create_template("Content", t)->add<ui::UIRect>();
                     auto* sv = t->add<ui::ScrollView>();
                     // Content and viewport refer to different children, so the check can tell one
                     // reference from the other.
                     sv->content = content;
                     sv->viewport = view;
                     sv->horizontal = false;
                     sv->vertical = false;
                     sv->movement_type = ui::MovementType::Clamped;
                     sv->elasticity = 0.4f;
                     sv->inertia = false;
                     sv->deceleration_rate = 0.5f;
                     // Functions can't be compared with each other, so the check counts the
                     // listeners. Two on drag start against one on drag end tells those lists
                     // apart.
                     sv->on_value_changed.push_back([](Vec2) {});
                     sv->on_drag_started.push_back([] {});
                     sv->on_drag_started.push_back([] {});
                     sv->on_drag_ended.push_back([] {});
                   },
                   [](const Object* c) {
                     const auto* sv = c->get<ui::ScrollView>();
                     ASSERT_NE(sv, nullptr);
                     // Looks the child up by name under the copy. A reference carried over
                     // unchanged would still point at the template's Viewport and fail here.
                     EXPECT_EQ(sv->viewport.get(), c->find_child("Viewport")->get<ui::UIRect>());
                     EXPECT_EQ(sv->content.get(), c->find_child("Content")->get<ui::UIRect>());
                     EXPECT_FALSE(sv->horizontal);
                     EXPECT_FALSE(sv->vertical);
                     EXPECT_EQ(sv->movement_type, ui::MovementType::Clamped);
                     EXPECT_EQ(sv->elasticity, 0.4f);
                     EXPECT_FALSE(sv->inertia);
                     EXPECT_EQ(sv->deceleration_rate, 0.5f);
                     EXPECT_EQ(sv->on_value_changed.size(), 1u);
                     EXPECT_EQ(sv->on_drag_started.size(), 2u);
                     EXPECT_EQ(sv->on_drag_ended.size(), 1u);
                   }});

  cases.push_back({"Animation",
                   [](Object* t) {
                     auto* a = t->add<Animation>();
                     // add_clip returns the new clip, so its tracks can be chained on directly.
                     a->add_clip("pulse", 0.6f, WrapMode::PingPong)
                         .scale({{0, {1, 1, 1}}, {0.3f, {1.2f, 1.2f, 1}, Ease::InOut}});
                     // No child called "Label" exists here, so the track has nothing to fade; its
                     // path must still reach the copy.
                     a->add_clip("fade", 0.5f).alpha({{0, 1}, {0.5f, 0}}, "Label");
                     // Index 1 is "fade", the second clip added.
                     a->clips[1].speed = 3;
                     // Names the second clip on purpose: play() falls back to the first one, so a
                     // default of "pulse" would be harder to tell from a lost setting.
                     a->default_clip = "fade";
                     // The copy may start "fade" as soon as it is switched on, so the second check
                     // also shows that playing leaves the clip's definition alone.
                     a->play_automatically = true;
                   },
                   [](const Object* c) {
                     const auto* a = c->get<Animation>();
                     ASSERT_NE(a, nullptr);
                     // Both clips must be there before the references below are taken.
                     ASSERT_EQ(a->clips.size(), 2u);
                     const AnimationClip& pulse = a->clips[0];
                     EXPECT_EQ(pulse.name, "pulse");
                     EXPECT_EQ(pulse.length, 0.6f);
                     EXPECT_EQ(pulse.wrap, WrapMode::PingPong);
                     ASSERT_EQ(pulse.tracks.size(), 1u);
                     EXPECT_EQ(pulse.tracks[0].kind, TrackKind::Scale);
                     ASSERT_EQ(pulse.tracks[0].keys.size(), 2u);
                     // The second key is the one to look at, since it carries a scale other than 1
                     // and an ease of its own.
                     EXPECT_EQ(pulse.tracks[0].keys[1].value, (Vec3{1.2f, 1.2f, 1}));
                     EXPECT_EQ(pulse.tracks[0].keys[1].ease, Ease::InOut);
                     const AnimationClip& fade = a->clips[1];
                     EXPECT_EQ(fade.speed, 3);
                     ASSERT_EQ(fade.tracks.size(), 1u);
                     EXPECT_EQ(fade.tracks[0].kind, TrackKind::Alpha);
                     EXPECT_EQ(fade.tracks[0].path, "Label");
                     EXPECT_EQ(a->default_clip, "fade");
                     EXPECT_TRUE(a->play_automatically);
                   }});

  cases.push_back({"Button",
                   [](Object* t) {
                     // The image sits on the same object as the button, so the copy has an Image
                     // of its own to refer to.
                     auto* img = t->add<ui::Image>();
                     auto* b = t->add<ui::Button>();
                     b->interactable = false;
                     b->pressed_scale = 0.8f;
                     b->pressed_tint = kPlum;
                     b->target_image = img;
                     b->on_click.push_back([] {});
                   },
                   [](const Object* c) {
                     const auto* b = c->get<ui::Button>();
                     ASSERT_NE(b, nullptr);
                     EXPECT_FALSE(b->interactable);
                     EXPECT_EQ(b->pressed_scale, 0.8f);
                     EXPECT_EQ(b->pressed_tint, kPlum);
                     // The target must be the copy's own Image. If it were still the template's,
                     // pressing the copy would tint the wrong object.
                     EXPECT_EQ(b->target_image.get(), c->get<ui::Image>());
                     EXPECT_EQ(b->on_click.size(), 1u);
                   }});

  cases.push_back({"Canvas",
                   [](Object* t) {
                     auto* cv = t->add<ui::Canvas>();
                     cv->reference_size = {720, 1280};
                     cv->scale_mode = ui::ScaleMode::MatchWidthOrHeight;
                     // Away from both ends of the range, so neither a match on width alone nor one
                     // on height alone would pass.
                     cv->match = 0.75f;
                     cv->sort_order = 4;
                   },
                   [](const Object* c) {
                     const auto* cv = c->get<ui::Canvas>();
                     ASSERT_NE(cv, nullptr);
                     EXPECT_EQ(cv->reference_size, (Vec2{720, 1280}));
                     EXPECT_EQ(cv->scale_mode, ui::ScaleMode::MatchWidthOrHeight);
                     EXPECT_EQ(cv->match, 0.75f);
                     EXPECT_EQ(cv->sort_order, 4);
                   }});

  cases.push_back({"AudioSource",
                   [](Object* t) {
                     auto* s = t->add<AudioSource>();
                     // Built in place, so the case doesn't depend on the synth or the registry: 64
                     // samples at 8000 per second last 8 ms, less than one frame.
                     s->clip =
                         AudioClip::from_float("beep", std::vector<float>(64, 0.25f), 8000, 1);
                     s->volume = 0.35f;
                     // With loop set, the short clip doesn't run out during the frame between the
                     // two checks.
                     s->loop = true;
                     s->play_on_awake = true;
                     s->mute = true;
                   },
                   [](const Object* c) {
                     const auto* s = c->get<AudioSource>();
                     ASSERT_NE(s, nullptr);
                     // Tested first because the next line reads through the clip. Template and
                     // copy may share one clip, so its name is compared and not its address.
                     ASSERT_TRUE(s->clip);
                     EXPECT_EQ(s->clip->name, "beep");
                     EXPECT_EQ(s->volume, 0.35f);
                     EXPECT_TRUE(s->loop);
                     EXPECT_TRUE(s->play_on_awake);
                     EXPECT_TRUE(s->mute);
                   }});
  return cases;
}

TEST_F(ComponentCopy, EverySettingOfATemplateReachesItsCopy) {
  for (const CopyCase& c : copy_cases()) {
    SCOPED_TRACE(c.component);
    // Nothing is removed between cases, so the copies made earlier keep running during the frames
    // of the later ones.
    Object* tmpl = engine().create_template(std::string(c.component) + "Template");
    c.set_every_field(tmpl);
    Object* copy = engine().instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    // This first look comes before any frame has run, so a failure here points at the copying and
    // one in the second check at the running.
    c.check(copy);
    // The copy runs: it awoke and was switched on with those settings, and a frame later
    // still has them.
    run(1);
    c.check(copy);
  }
}

// Here the original is a live object and not a template, and its components are all in the middle
// of something when it is copied.
TEST_F(ComponentCopy, ACopyOfARunningObjectStartsWithoutItsRunTimeState) {
  // An emitter with live particles, a moving body on a collider, a gliding list, a clip
  // half played and a held button, all running on one object.
  Object* o = engine().create_object("Busy");
  auto* em = o->add<ParticleEmitter>();
  // Emission starts with the explicit play() below. It also matters for the copy: with this off, a
  // copy that plays can only have taken that state from the original.
  em->play_on_enable = false;
  em->gravity_factor = 0;
  auto* rb = o->add<Rigidbody>();
  // Without gravity the copy's velocity stays zero until the test sets it, so the later check of
  // its movement has one possible cause.
  rb->set_use_gravity(false);
  o->add<CircleCollider>()->set_radius(0.5f);
  auto* rect = o->add<ui::UIRect>();
  auto* sv = o->add<ui::ScrollView>();
  // The list scrolls the object's own rect, which saves a separate content child.
  sv->content = rect;
  auto* anim = o->add<Animation>();
  // Ten seconds long, so it is far from finished after the two frames that run before the copy is
  // made.
  anim->add_clip("slow", 10).offset({{0, {0, 0, 0}}, {10, {0, 5, 0}}});
  auto* button = o->add<ui::Button>();
  // A pressed scale of 1 keeps the held button from resizing the object, which also carries the
  // collider.
  button->pressed_scale = 1;
  // One frame with everything at rest before the activity starts.
  run(1);
  em->play();
  // Emits five particles directly, so there are live ones whatever the emitter's rate is.
  em->emit(5);
  rb->set_velocity({2, 0, 0});
  sv->set_velocity({0, 40});
  anim->play("slow");
  // The press is never released, so the button is still held when the copy is made.
  button->on_pointer_down({});
  run(2);
  // These four confirm that the original really is busy. Without them the checks on the copy could
  // pass simply because there was nothing to carry over.
  ASSERT_FALSE(em->particles().empty());
  ASSERT_TRUE(rb->in_world());
  ASSERT_TRUE(anim->is_playing());
  ASSERT_TRUE(button->pressed());

  Object* copy = engine().instantiate(o);
  auto* em2 = copy->get<ParticleEmitter>();
  EXPECT_TRUE(em2->particles().empty());
  EXPECT_FALSE(em2->is_playing());
  // The original was given a velocity of 2 along x, so anything but zero here came from it.
  EXPECT_EQ(copy->get<Rigidbody>()->velocity(), (Vec3{})) << "a copy starts at rest";
  EXPECT_EQ(copy->get<ui::ScrollView>()->velocity(), (Vec2{}));
  EXPECT_FALSE(copy->get<ui::ScrollView>()->dragging());
  EXPECT_FALSE(copy->get<Animation>()->is_playing());
  EXPECT_FALSE(copy->get<ui::Button>()->pressed());

  // The copy's body and collider are its own: removing the original leaves the copy in
  // the world, moving by itself.
  run(1);
  // Checked after a frame, which gives the copy's body and collider time to join the world.
  EXPECT_TRUE(copy->get<Rigidbody>()->in_world());
  EXPECT_TRUE(copy->get<CircleCollider>()->in_world());
  // The collider must be attached to the body beside it on the copy and not to the original's.
  EXPECT_EQ(copy->get<CircleCollider>()->attached_rigidbody(), copy->get<Rigidbody>());
  // The original pointers o, em, rb, sv, anim and button must not be used from here on. The frame
  // that follows lets the removal take effect before the copy is looked at.
  engine().destroy(o);
  run(1);
  EXPECT_TRUE(copy->get<CircleCollider>()->in_world());
  // Upwards, at right angles to the original's motion along x.
  copy->get<Rigidbody>()->set_velocity({0, 3, 0});
  // Kept by value, because position() changes as the frames run.
  const Vec3 before = copy->position();
  run(5);
  // Five frames at 3 units a second are 5 / 45 × 3, about 0.33 upwards. The test asks just for a
  // rise, so drag or the timing of the physics steps doesn't matter.
  EXPECT_GT(copy->position().y, before.y);
}

}  // namespace
