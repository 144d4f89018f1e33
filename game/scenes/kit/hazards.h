// The hazards' bodies and pictures, shared by both modes: what each looks like, its colliders
// and its tag. What a hazard does (slides, fires, flies, strikes, is cleaned up below the
// balloon) is its mode's component, added by the mode's scene: Saw, NeedleEjection,
// BirdCtrl, CloudTrap, blackWallCtrl in endless mode, their LM twins in levels mode.
//
// Every maker makes a root template when `parent` is null, else a child of `parent`.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace game::kit {

struct FireballDef {
  std::string name = "FireBall";
  int kind = 0;    ///< 0 the orange row fireball, 1 the red and 2 the blue extras
  float size = 1;  ///< uniform scale
};

/// A fireball tagged "FireBall": a trigger circle, its core, and children 0 "Glow",
/// 1 "Flames" (both animated by its looping "flicker" clip) and 2 "Fire", the emitter of
/// flame particles that collide (its mode decides what their hits do).
eng::Object* make_fireball(eng::Object* parent, const FireballDef& def = {});

/// A needle gun tagged "NeedleGun": a solid box, its picture, the "needle" sound, and child
/// 0 "SpawnNeedles", the muzzle marker, whose -x axis is the way its needles leave.
eng::Object* make_needle_gun(eng::Object* parent = nullptr);

/// A switched-off needle for a volley: a light body without gravity, its picture in a
/// material the volley recolours, and child 0 "Edge", the trigger tip tagged "NeedleEdge".
eng::Object* make_needle(eng::Object* parent = nullptr);

/// A bird tagged "Bird" that flies along its forward axis (+z): turned 90 degrees about the
/// vertical axis it faces +x and shows side-on. A body without gravity, a solid and a trigger
/// circle, children 0 to 4 the pieces that fly apart when it dies (the body piece carries
/// the "bird" cry), a looping "fly" clip and an Animator whose flag "killed" plays "dead".
eng::Object* make_bird(eng::Object* parent = nullptr);

/// Thunder cloud `variant` (0 … 5, the six shapes) named "ThunderCloud" + (variant + 1): child 0
/// "Lighting", the switched-off emitter of lightning particles (they collide), child 1 "Aim", a
/// point 4 below it for clouds that strike a fixed way, its picture, the "lightning" sound, and
/// the crackling bolt drawn along the emitter's aim while the emitter is on.
eng::Object* make_thunder_cloud(eng::Object* parent, int variant);

/// How far a cloud's lightning reaches, world units (30 as made): its particles' life and
/// the drawn bolt's length.
void set_lightning_reach(eng::Object* cloud, float reach);

struct BlackWallDef {
  std::string name = "BlackWall";
  float length = 7;  ///< along its x axis; 0.8 thick
};

/// A black bar tagged "BlackWall" (solid), with its rare extra as the last child: a second
/// bar across, "CrossBar", switched off.
eng::Object* make_black_wall(eng::Object* parent, const BlackWallDef& def = {});

/// A saw tagged "Saw": a kinematic body that still meets other saws, a solid circle and a
/// slightly larger trigger circle, and its picture.
eng::Object* make_saw(eng::Object* parent = nullptr);

}  // namespace game::kit
