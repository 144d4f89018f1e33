#include "game/endless/CameraSize.h"

#include "engine/core/screen.h"
#include "engine/render/camera.h"

void CameraSize::awake() {
  const float a =
      static_cast<float>(eng::screen().height) / static_cast<float>(eng::screen().width);
  // 20.371412 units across the width: the column from -10 to 10 and a little margin.
  if (eng::Camera* touch = TouchCoordinatesCamera.get()) touch->orthographic_size = a * 10.185706f;
  if (eng::Camera* main = get_component<eng::Camera>()) main->field_of_view = a * 22.509848f;
}
