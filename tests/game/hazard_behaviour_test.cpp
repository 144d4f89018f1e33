// Each endless-mode hazard by itself, as its template's copies behave in the running scene:
// saws, needle guns, birds, thunder clouds, black walls and fireball sizes.
#include <cmath>
#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/particles.h"
#include "engine/render/shape.h"
#include "game/endless/GameContinue.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/hazards/BirdCtrl.h"
#include "game/hazards/NeedleEjection.h"
#include "game/hazards/Saw.h"
#include "game/hazards/blackWallCtrl.h"
#include "game/state/saved_keys.h"
#include "tests/game/endless_play_fixture.h"

using eng::Object;
using eng::Quat;
using eng::Vec3;

namespace {

// Shared base for the hazard tests. Each one opens a quiet scene, makes copies of a hazard
// template at heights measured from the camera, runs frames and checks the copies.
class HazardTest : public EndlessPlayTest {
 public:
  /// The scene with nothing coming on its own and the balloon held out of the way.
  static void open_quiet(uint64_t seed = 7) {
    open_seeded(seed);
    quiet();
    GameContinue::armor = true;
    // The balloon waits at x = -6, midway between rows 2 and 3, while spot() works around x = 2,
    // so a hazard under test starts about 8 units to the side of it. The armour keeps a stray hit
    // from bursting it.
    hold_ball({-6, (row_y(2) + row_y(3)) * 0.5f, 0});
    run_seconds(2);
    // The camera settled on the held balloon: put it exactly there, so it stays put.
    const Vec3 c = main_camera()->position();
    // Only the height changes; x and z stay as they were. The tests measure against cam_y(), some
    // of them to a tenth of a unit, so a camera still drifting would move the limits they check.
    main_camera()->set_position({c.x, ball()->position().y + 3.6f, c.z});
  }
  static float cam_y() { return main_camera()->position().y; }
  // The height is read from the camera at the moment of the call, so two calls give the same place
  // only if the camera has not moved between them.
  static Vec3 spot(float dx = 0, float dy = 0) { return {2 + dx, cam_y() + dy, 0}; }
};

// ---------------------------------------------------------------------------------------
// Saw

class HazardSaw : public HazardTest {};

// Makes twelve saws one after another and measures the spin from the angle itself, as the drawn
// value is not read from the component.
TEST_F(HazardSaw, SizeAndSpinAreDrawnWhenItIsMade) {
  open_quiet();
  const Saw* tmpl = spawner()->SawTemplate->get<Saw>();
  std::set<int> spins;
  for (int i = 0; i < 12; ++i) {
    Object* s = copy(spawner()->SawTemplate, spot(0, 8 * static_cast<float>(i % 2)));
    const float size = s->local_scale().x;
    EXPECT_GE(size, tmpl->minSize - 1e-5f);
    EXPECT_LE(size, tmpl->maxSize + 1e-5f);
    EXPECT_FLOAT_EQ(s->local_scale().y, size);
    const float a0 = s->euler_angles().z;
    run(9);  // 10 physics steps: 0.2 s
    // Euler angles wrap, so the difference is folded into -180 to 180: from 350 to 10 degrees
    // gives -340, which becomes 20. The fold is unambiguous because the fastest allowed spin, 270
    // degrees a second, turns only 54 degrees in 0.2 s.
    float turned = s->euler_angles().z - a0;
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    const float per_second = turned / 0.2f;
    // With half a degree of tolerance at both ends, the bounds fit whole numbers from -270 to 269;
    // the range is not symmetric.
    EXPECT_GE(per_second, -270.5f);
    EXPECT_LE(per_second, 269.5f);
    EXPECT_NEAR(per_second, std::round(per_second), 0.2f) << "a whole number of degrees a second";
    spins.insert(static_cast<int>(std::round(per_second)));
    eng::engine().destroy(s);
    run(1);
  }
  // At least six different spins among twelve saws show that the value is drawn per copy, while
  // leaving room for repeats.
  EXPECT_GE(spins.size(), 6u);
}

// The path is a triangle wave that starts downwards for a positive moveSpeed: the offset goes from
// 0 to -v * period, then back to 0 after two periods, and repeats.
TEST_F(HazardSaw, SlidesFirstAgainstItsTemplateSignAndTurnsBackEveryPeriod) {
  open_quiet();
  const Saw* tmpl = spawner()->SawTemplate->get<Saw>();
  const float v = tmpl->moveSpeed, period = tmpl->time;
  Object* s = copy(spawner()->SawTemplate, spot(0, 10));
  const float y0 = s->position().y;
  struct Check {
    float t, expected_offset;
  };
  // At one and a half periods the saw has gone down v * period and come back half of that, so it
  // is at -v * period / 2, the same offset as at half a period but moving the other way.
  const Check checks[] = {{period * 0.5f, -v * period * 0.5f},
                          {period, -v * period},
                          {period * 1.5f, -v * period * 0.5f},
                          {period * 2, 0},
                          {period * 2.5f, -v * period * 0.5f}};
  float t = 0;
  for (const Check& c : checks) {
    // The check times count from the saw's creation, so only the difference from the previous
    // check is run.
    run_seconds(c.t - t);
    t = c.t;
    EXPECT_NEAR(s->position().y - y0, c.expected_offset, 0.15f) << "at " << c.t << " s";
  }
}

TEST_F(HazardSaw, SawsRemoveEachOtherAndNeedleGunsAndKillBirds) {
  open_quiet();
  // References are held instead of plain pointers because the objects are expected to be
  // destroyed: a reference then tests false, where a pointer would be left dangling.
  eng::ObjectRef a = copy(spawner()->SawTemplate, spot(0, 8));
  eng::ObjectRef b = copy(spawner()->SawTemplate, spot(0.5f, 8));
  run(2);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);

  // The removal is one-sided here: the gun goes and the saw stays, which lets the same saw be used
  // against the bird below.
  eng::ObjectRef saw = copy(spawner()->SawTemplate, spot(0, -6));
  eng::ObjectRef gun = copy(spawner()->NeedleGunTemplate, spot(0.3f, -6));
  run(2);
  EXPECT_FALSE(gun);
  EXPECT_TRUE(saw);

  eng::ObjectRef bird = copy(spawner()->BirdTemplate, saw->position());
  run(2);
  EXPECT_FALSE(bird) << "the saw killed it";
  EXPECT_EQ(named("Body").size(), 1u) << "its pieces fly apart";
  EXPECT_EQ(keys::load(keys::KilledBirdCountTotal), 0) << "only the tool's kills count";
}

// ---------------------------------------------------------------------------------------
// Needle gun

class HazardNeedleGun : public HazardTest {};

// Returns the needles of a gun that still exist, skipping references whose object is gone. The
// pointers are good only as long as those needles live, so call it again after any may have been
// removed.
std::vector<Object*> needles_of(Object* gun) {
  std::vector<Object*> out;
  for (const eng::ObjectRef& r : gun->get<NeedleEjection>()->needles)
    if (r) out.push_back(r.get());
  return out;
}

TEST_F(HazardNeedleGun, LoadsTwoToFiveColouredNeedlesThenFiresOneVolley) {
  open_quiet();
  const NeedleEjection* tmpl = spawner()->NeedleGunTemplate->get<NeedleEjection>();
  std::set<size_t> sizes;
  for (int i = 0; i < 10; ++i) {
    // Right wall, aimed 30 degrees down into the column.
    Object* gun = eng::engine().instantiate(spawner()->NeedleGunTemplate.get(),
                                            {9.8f, cam_y() + 4, 0}, Quat::from_euler(0, 0, 30));
    // No frame has run since the gun was made, so the needles must already be loaded when
    // instantiate returns.
    std::vector<Object*> ns = needles_of(gun);
    ASSERT_GE(ns.size(), 2u);
    ASSERT_LE(ns.size(), 5u);
    sizes.insert(ns.size());
    const Vec3 muzzle = gun->find_child("SpawnNeedles")->position();
    for (Object* n : ns) {
      EXPECT_FALSE(n->active_self()) << "loaded, hidden";
      EXPECT_EQ(n->parent(), gun);
      EXPECT_NEAR(eng::distance(n->position(), muzzle), 0, 1e-4f);
      const eng::Color c = n->get<eng::ShapeRenderer>()->material->color;
      bool listed = false;
      for (const eng::Color& p : tmpl->NeedleColors) listed = listed || p == c;
      EXPECT_TRUE(listed) << "tip colour from the six";
    }
    // The two waits bracket the shot: still hidden at 1.15 s, flying by 1.25 s.
    run_seconds(1.15);
    for (Object* n : ns) EXPECT_FALSE(n->active_self()) << "not yet at 1.15 s";
    run_seconds(0.1);
    const Vec3 out = -gun->find_child("SpawnNeedles")->right();
    for (Object* n : ns) {
      ASSERT_TRUE(n->active_self());
      const Vec3 v = n->get<eng::Rigidbody>()->velocity();
      // Both vectors have length 1, so a dot product above 0.9 means within about 26 degrees of
      // the muzzle line. That leaves room for scatter and for the pull of gravity since the shot.
      EXPECT_GT(v.normalized().dot(out), 0.9f) << "fired along the muzzle's -x";
      EXPECT_GE(v.length(), 9.5f);
      EXPECT_LE(v.length(), 15.5f);
      EXPECT_TRUE(n->get<eng::Rigidbody>()->use_gravity());
    }
    EXPECT_EQ(needles_of(gun).size(), ns.size()) << "one volley";
    eng::engine().destroy(gun);
    run(1);
  }
  // Two to five needles make four possible counts; ten guns must show at least three of them.
  EXPECT_GE(sizes.size(), 3u);
}

// The offsets 17.5 and 19 lie on either side of the limit, above and below the camera, so the
// exact edge at 18 is not tested.
TEST_F(HazardNeedleGun, HeardOnlyWithinEighteenOfTheCameraButAlwaysFires) {
  struct Case {
    float offset;
    bool heard;
  };
  for (const Case& c :
       {Case{0, true}, Case{17.5f, true}, Case{-17.5f, true}, Case{19, false}, Case{-19, false}}) {
    open_quiet();
    // Held where the camera was when the volley came.
    Object* gun = copy(spawner()->NeedleGunTemplate, {9.8f, cam_y() + c.offset, 0});
    auto* sound = gun->get<eng::AudioSource>();
    std::vector<Object*> ns = needles_of(gun);
    bool heard = false;
    // Sixty frames are about 1.3 s, enough to include the volley. The sound is polled after every
    // frame so that a short one is not missed.
    for (int f = 0; f < 60; ++f) {
      gun->set_position({9.8f, cam_y() + c.offset, 0});
      run(1);
      heard = heard || sound->is_playing();
    }
    EXPECT_EQ(heard, c.heard) << c.offset;
    for (Object* n : ns)
      EXPECT_TRUE(!n || n->active_self() || n->position().y <= cam_y() - 20) << c.offset;
    EXPECT_NEAR(gun->get<eng::AudioSource>()->volume, 0.45f * 0.5f, 1e-5f)
        << "0.45 of the sound volume";
  }
}

// The limit is inclusive: a needle at 19.9 below stays and one at exactly 20 goes.
TEST_F(HazardNeedleGun, ANeedleAtTwentyBelowTheCameraIsRemoved) {
  struct Case {
    float below;
    bool kept;
  };
  for (const Case& c : {Case{19.9f, true}, Case{20, false}, Case{25, false}}) {
    open([] { keys::save(keys::soundsVolume, 0.5f); });
    quiet();
    GameContinue::armor = true;
    hold_ball(clear_spot());
    run_seconds(2);
    Object* gun = copy(spawner()->NeedleGunTemplate, {9.8f, cam_y(), 0});
    run_seconds(1.3);  // fired
    BallController::CanMove = 0;
    eng::ObjectRef n = needles_of(gun)[0];
    auto* rb = n->get<eng::Rigidbody>();
    // The needle must stand still for the check. At up to 15.5 units a second it would cover about
    // 0.3 in one frame, more than the 0.1 that separates 19.9 from 20.
    rb->set_use_gravity(false);
    rb->set_velocity({0, 0, 0});
    run(1);
    // The camera height is read after the last frame before the needle is placed, so the distance
    // is exact when the next frame checks it.
    const float cam = cam_y();
    n->set_position({0, cam - c.below, 0});
    run(1);
    EXPECT_EQ(static_cast<bool>(n), c.kept) << c.below;
  }
}

// ---------------------------------------------------------------------------------------
// Bird

class HazardBird : public HazardTest {};

// A positive pitch points the bird downwards, and a heading of 90 turns its forward to +x. Pitch 0
// therefore flies level to the right, and pitch 90 flies straight down.
Object* bird_at(Vec3 p, float pitch, float heading) {
  return eng::engine().instantiate(EndlessPlayTest::spawner()->BirdTemplate.get(), p,
                                   Quat::from_euler(pitch, heading, 0));
}

TEST_F(HazardBird, FliesAlongItsForwardAtItsDrawnSpeed) {
  open_quiet();
  std::set<int> speeds;
  for (int i = 0; i < 8; ++i) {
    Object* b = bird_at(spot(-8, 3), 20, 90);
    run(3);
    const Vec3 v = b->get<eng::Rigidbody>()->velocity();
    const float speed = b->get<BirdCtrl>()->flight_speed();
    EXPECT_GE(speed, 1.7f);
    EXPECT_LE(speed, 14.3f);
    EXPECT_NEAR(v.length(), speed, 1e-3f);
    // At a pitch of 20 degrees the velocity must be about 0.94 of the speed along x and -0.34 of
    // it along y.
    EXPECT_NEAR(v.x / speed, std::cos(20 * eng::kDeg2Rad), 1e-3f);
    EXPECT_NEAR(v.y / speed, -std::sin(20 * eng::kDeg2Rad), 1e-3f);
    speeds.insert(static_cast<int>(speed));
    eng::engine().destroy(b);
    run(1);
  }
  EXPECT_GE(speeds.size(), 3u);
}

TEST_F(HazardBird, LeavesTheBandTheColumnOrItsTimeWhicheverComesFirst) {
  struct Case {
    const char* what;
    float x, dy;  // where it is put, relative to the camera
    float pitch;  // 90: straight down, so x stays; 0: level, so the height stays
    bool kept;
  };
  // Each bird flies across the axis being tested, so one frame of flight cannot carry it over the
  // limit by itself. A level bird starting at x = 0 moves at most about 0.3 in that frame, far
  // from the edge at 9.
  const Case cases[] = {{"inside", 8.9f, 0, 90, true},   {"at x = 9", 9, 0, 90, false},
                        {"at x = -9", -9, 0, 90, false}, {"19.9 above", 0, 19.9f, 0, true},
                        {"20 above", 0, 20, 0, false},   {"20 below", 0, -20, 0, false}};
  for (const Case& c : cases) {
    open_quiet();
    eng::engine().find("Walls")->set_active(false);  // the column's edges are inside them
    eng::ObjectRef b = bird_at({c.x, cam_y() + c.dy, 0}, c.pitch, 90);
    run(1);
    EXPECT_EQ(static_cast<bool>(b), c.kept) << c.what;
  }
  // Kept in the middle of the view, it still goes after 6.7 s.
  open_quiet();
  eng::ObjectRef b = bird_at(spot(-2, 0), 0, 90);
  double lived = 0;
  // The bird is put back in view before every frame, which leaves its lifetime as the only limit
  // it can reach. The stop at 10 s makes a bird that is never removed fail the check below instead
  // of looping for ever.
  while (b && lived < 10) {
    b->set_position({0, cam_y() + 5, 0});
    run(1);
    lived += kDt;
  }
  EXPECT_NEAR(lived, 6.7, 2 * kDt);
}

TEST_F(HazardBird, TheToolKillsItAndTheKillCountsItFliesApartIntoFivePieces) {
  struct Case {
    const char* by;
    bool counted;
  };
  for (const Case& c : {Case{"tool", true}, Case{"fireball", false}, Case{"saw", false}}) {
    // The saved total starts at 6 so that a counted kill (7) differs both from an uncounted one
    // (6) and from a count that began again at zero.
    open([] { keys::save(keys::KilledBirdCountTotal, 6); });
    quiet();
    GameContinue::armor = true;
    hold_ball({-6, (row_y(2) + row_y(3)) * 0.5f, 0});
    run_seconds(2);
    EXPECT_EQ(TasksInfinityMode::KilledBirdCountTotal, 6);
    eng::ObjectRef b = bird_at(spot(0, 2), 0, 90);
    b->get<eng::Rigidbody>()->set_velocity({0, 0, 0});
    const Vec3 at = b->position();
    std::vector<eng::ObjectRef> pieces;
    // The pieces are collected while they are still the bird's children, since after its death
    // they have no parent to be found through.
    for (int k = 0; k < 5; ++k) pieces.push_back(b->child(k));
    if (std::string(c.by) == "tool") hub()->instrum->set_position(at);
    if (std::string(c.by) == "fireball") copy(spawner()->FireBall2Template, at);
    if (std::string(c.by) == "saw") copy(spawner()->SawTemplate, at);
    run(2);
    EXPECT_FALSE(b) << c.by << ": gone at the end of the frame it died";
    for (const eng::ObjectRef& p : pieces) {
      ASSERT_TRUE(p) << c.by;
      EXPECT_EQ(p->parent(), nullptr) << "detached";
      ASSERT_NE(p->get<eng::Rigidbody>(), nullptr);
      EXPECT_TRUE(p->get<eng::Rigidbody>()->use_gravity());
    }
    // The total is written to the store at the kill itself, while the best count of one game
    // changes only in the shared value at this point.
    EXPECT_EQ(keys::load(keys::KilledBirdCountTotal), c.counted ? 7 : 6) << c.by;
    EXPECT_EQ(TasksInfinityMode::KilledBirdMaxCountInOneGame, c.counted ? 1 : 0) << c.by;
    EXPECT_FALSE(eng::store().has_key("KilledBirdMaxCountInOneGame")) << "saved only at the burst";
    run_seconds(1);
    float spread = 0;
    // Only the farthest piece is measured, so this does not require all five to have travelled a
    // full unit.
    for (const eng::ObjectRef& p : pieces)
      spread = std::max(spread, eng::distance(p->position(), at));
    EXPECT_GT(spread, 1) << "the pieces scatter";
    // Together with the two frames and the second already run, this comes to about 3.64 s after
    // the death, just past the 3.5 s at which the pieces go.
    run_seconds(2.6);
    for (const eng::ObjectRef& p : pieces) EXPECT_FALSE(p) << "removed 3.5 s after the death";
  }
}

// ---------------------------------------------------------------------------------------
// Thunder cloud

class HazardCloud : public HazardTest {};

// Follows one cloud from its creation to the strike. The balloon is moved in between, so a bolt
// that kept tracking it would fail the second aim check.
TEST_F(HazardCloud, AimsOnceAtTheBalloonAndStrikesASecondLater) {
  open_quiet();
  GameContinue::armor = true;  // the strike does not burst it; the test watches the aim
  const Vec3 b = ball()->position();
  Object* cloud = copy(spawner()->CloudTemplates[2], b + Vec3{7, 8, 0});
  Object* bolt = cloud->child(0);
  // The direction is taken from the bolt's own position, not the cloud's, and before any frame has
  // run. The limit of 0.9999 allows an error of about 0.8 degrees.
  const Vec3 aim = (b - bolt->position()).normalized();
  EXPECT_GT(bolt->forward().dot(aim), 0.9999f);
  hold_ball(b + Vec3{3, -2, 0});  // it moves; the aim stays
  // The strike is bracketed around one second: still off at 0.97 s, on by 1.03 s.
  run_seconds(0.97);
  EXPECT_FALSE(bolt->active_self());
  EXPECT_GT(bolt->forward().dot(aim), 0.9999f);
  run_seconds(0.06);
  EXPECT_TRUE(bolt->active_self());
  EXPECT_TRUE(cloud->get<eng::AudioSource>()->is_playing());
  run_seconds(0.5);
  EXPECT_FALSE(bolt->get<eng::ParticleEmitter>()->particles().empty());
  EXPECT_FALSE(burst());
}

// ---------------------------------------------------------------------------------------
// Black walls and fireball sizes

class HazardPlacement : public HazardTest {};

TEST_F(HazardPlacement, BlackWallsTakeARandomSidewaysPlaceAndStay) {
  open_quiet();
  for (size_t k = 0; k < spawner()->blackWalls.size(); ++k) {
    const blackWallCtrl* ctrl = spawner()->blackWalls[k]->get<blackWallCtrl>();
    for (int i = 0; i < 10; ++i) {
      const float y = cam_y() + 30 + 3 * static_cast<float>(i);
      Object* w = eng::engine().instantiate(spawner()->blackWalls[k].get(), {0, y, 0},
                                            Quat::from_euler(0, 0, 25));
      // The place is read straight after instantiate, so x must have been drawn by then. The
      // height and depth passed in must come through unchanged.
      const Vec3 p = w->position();
      EXPECT_GE(p.x, ctrl->minX);
      EXPECT_LE(p.x, ctrl->maxX);
      EXPECT_FLOAT_EQ(p.y, y);
      EXPECT_FLOAT_EQ(p.z, 0);
      run(5);
      EXPECT_EQ(w->position(), p) << "it never moves";
    }
  }
}

// An extra fireball of size s is the row fireball's look at s times its size: core, glow,
// flames and flame particles alike (none of them at s squared).
TEST_F(HazardPlacement, ExtraFireballsTakeARandomSizeTheRowFireballNone) {
  open_quiet();
  const Object* row_t = spawner()->FireBallTemplate.get();
  // The row fireball's template gives the reference values for the particle checks below.
  const auto* fire_t = row_t->find_child("Fire")->get<eng::ParticleEmitter>();
  struct Kind {
    const eng::ObjectRef* tmpl;
    float min, max;
  };
  const Kind kinds[] = {{&spawner()->FireBall2Template, 0.7f, 0.9f},
                        {&spawner()->FireBall3Template, 1.0f, 1.3f}};
  for (const Kind& k : kinds)
    for (int i = 0; i < 10; ++i) {
      Object* row = copy(spawner()->FireBallTemplate, spot(0, 30));
      EXPECT_FLOAT_EQ(row->local_scale().x, 1);
      Object* extra = copy(*k.tmpl, spot(0, 40));
      // Divides the copy's scale by a fixed multiple of its template's scale to get the random
      // factor s. The checks below then hold the world scale, the parts and the particle settings
      // to that same s.
      const float s = extra->local_scale().x / (k.tmpl->get()->local_scale().x * 2.85714f);
      EXPECT_GE(s, k.min - 1e-4f);
      EXPECT_LE(s, k.max + 1e-4f);
      EXPECT_NEAR(extra->lossy_scale().x, s, 1e-4f);
      for (const char* part : {"Glow", "Flames", "Fire"})
        EXPECT_NEAR(extra->find_child(part)->lossy_scale().x, s, 1e-4f) << part;
      const auto* fire = extra->find_child("Fire")->get<eng::ParticleEmitter>();
      // The emitter's own fields must be multiplied by s once. At s = 1.3 a start size is 1.3
      // times the row fireball's, where applying the factor twice would give 1.69.
      EXPECT_NEAR(fire->start_size_min, fire_t->start_size_min * s, 1e-4f);
      EXPECT_NEAR(fire->start_size_max, fire_t->start_size_max * s, 1e-4f);
      EXPECT_NEAR(fire->radius, fire_t->radius * s, 1e-4f);
      eng::engine().destroy(row);
      eng::engine().destroy(extra);
      run(1);
    }
}

}  // namespace
