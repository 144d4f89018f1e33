#include "game/levels/LevelSystem.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/lang/LevelsLangSystem.h"
#include "game/levels/LevelBounds.h"
#include "game/menu/SceneLoader.h"

LevelSystem::LevelSystem()
    : WallColor{
          eng::Color::rgba8(0, 0, 0),    eng::Color::rgba8(1, 9, 20),  eng::Color::rgba8(1, 4, 20),
          eng::Color::rgba8(7, 2, 17),   eng::Color::rgba8(15, 2, 15), eng::Color::rgba8(29, 7, 16),
          eng::Color::rgba8(20, 2, 0),   eng::Color::rgba8(8, 12, 27), eng::Color::rgba8(5, 17, 26),
          eng::Color::rgba8(19, 33, 43), eng::Color::rgba8(8, 29, 28), eng::Color::rgba8(5, 17, 5),
          eng::Color::rgba8(13, 19, 5),  eng::Color::rgba8(29, 4, 0),  eng::Color::rgba8(29, 24, 6),
          eng::Color::rgba8(29, 6, 11)} {}

void LevelSystem::awake() {
  const int n = LevelNum;
  const eng::Object* tmpl = n >= 0 && n < static_cast<int>(Levels.size())
                                ? Levels[static_cast<size_t>(n)].get()
                                : nullptr;
  if (!tmpl) {
    // A level past the list or refused when its file was read: nothing to play here. The
    // menu shows such a level as unavailable; any other way in goes back to it.
    std::fprintf(stderr, "updraft: level %d is not available; back to the menu\n", n + 1);
    SceneLoader::sceneID = 0;
    eng::engine().scenes.load("Preloader");
    return;
  }
  eng::Object* copy =
      eng::engine().instantiate(tmpl, tmpl->local_position(), tmpl->local_rotation());
  level_ = copy;

  // A level's own colour when its author chose one; else one drawn from the table.
  const auto* bounds = copy->get<LevelBounds>();
  wall_index_ = bounds && bounds->wallColor >= 0 && bounds->wallColor < 16
                    ? bounds->wallColor
                    : eng::rng().range_int(0, 15);
  if (LevelWallMat) LevelWallMat->color = WallColor[static_cast<size_t>(wall_index_)];
  const eng::Color c = LevelWallMat ? LevelWallMat->color : WallColor[0];
  if (eng::Camera* cam = get_component<eng::Camera>())
    cam->background_color = {c.r + 0.3f, c.g + 0.3f, c.b + 0.3f, 1};

  // The balloon waits at the level's start, and the view opens on it.
  if (bounds) {
    if (eng::Object* balls = BallsParent.get()) balls->set_position(bounds->start);
    const eng::Vec3 p = object()->position();
    object()->set_position({bounds->start.x, bounds->start.y, p.z});
  }
}

void LevelSystem::start() {
  if (eng::ui::Text* t = LevelText.get())
    t->text = LevelsLangSystem::text(0) + std::to_string(LevelNum + 1);
}
