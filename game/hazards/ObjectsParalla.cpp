/*
 * Shifts the object by a share of the camera's climb: with paralaxSpeed 0.5, a camera rise of 2
 * moves it by 1.
 */
#include "game/hazards/ObjectsParalla.h"

#include "engine/render/camera.h"

void ObjectsParalla::start() {
  if (eng::Camera* cam = eng::Camera::main()) {
    cameraTransform = cam->object();
    lastCameraY = cam->object()->position().y;
  }
}

void ObjectsParalla::update(float) {
  const eng::Object* cam = cameraTransform.get();
  if (!cam) return;
  const float camY = cam->position().y;
  deltaY = camY - lastCameraY;
  object()->translate({0, deltaY * paralaxSpeed, 0});
  lastCameraY = camY;
}
