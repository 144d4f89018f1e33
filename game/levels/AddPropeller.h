// The tool placement editor of levels mode, on the full-screen panel "AddPropellerPanel":
// adding copies of the chosen tool by a drag from the add-tool button, moving, turning,
// weighting, confirming and deleting them, panning the view, starting the flight, and the
// arrangement memory that a restart of the same level can bring back.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class Camera;
class ParticleEmitter;
namespace ui {
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace eng
class LMGameUI;

class AddPropeller : public eng::Behaviour<AddPropeller> {
 public:
  // The first-time hints: the finger, the explanation panel and the one hint line.
  eng::Ref<eng::ui::Image> tutor;
  eng::Ref<eng::ui::Image> tutorPanel;
  eng::Ref<eng::ui::Text> tutorText;

  /// 1 once the first-time add hint was completed; loaded from "LMTutorShow".
  static inline int tutorShow = 0;
  /// 1 once the return-button hint was shown; loaded from "LMReturnTutorShow".
  static inline int returnTutorShow = 0;
  /// True once the level has opened, kept over restarts; the level's menu and next-level
  /// buttons set it false. False at app start.
  static inline bool firstStart = false;
  /// Arrangement memory of the current level, three parallel lists: position, rotation and
  /// wind force of each recorded tool. Replaced by empty lists at the first opening of a
  /// level; kept over restarts.
  static inline std::vector<eng::Vec3> toolsPos;
  static inline std::vector<eng::Quat> toolsQuats;
  static inline std::vector<float> toolsForce;

  eng::ObjectRef InstrumentInstantiated;       ///< the tool being edited (the selection)
  eng::ObjectRef prevTool;                     ///< the tool most recently added or selected
  eng::Ref<eng::ParticleEmitter> piPart;       ///< the selection's wind particles
  eng::Ref<eng::ui::Slider> WindForceValue;    ///< found at start by its name
  eng::Ref<eng::ui::Text> WindForceValueText;  ///< the slider's child 3
  /// No freshly added tool is being placed: drags pan the view. True when the level scene
  /// starts.
  static inline bool showLevel = false;

  eng::Ref<LMGameUI> gameUI;  ///< found on the main camera at start

 private:
  bool seted = false;      // the selection already has an entry in the memory
  bool canReturn = false;  // the return button works

 public:
  eng::Ref<eng::ui::Image> addPropImg;              ///< the add-tool button "AddPropeller"
  eng::Ref<eng::ui::Image> toolsRetImg;             ///< the return button
  std::vector<eng::Ref<eng::ui::Image>> buts;       ///< edit buttons, the delete button first
  std::vector<eng::ObjectRef> InstrumentTemplates;  ///< one per tool of the shop
  eng::ObjectRef selectedToolParticle;              ///< the marker that follows the selection
  eng::ObjectRef toolAddedParticle;                 ///< template of the effect on adding

 private:
  eng::Vec2 touchPos;  // world point of the press that added a tool

 public:
  eng::Ref<eng::Camera> TouchCoordinatesCamera;

 private:
  int RotateDirection = 0;  // -1, 0 or +1 while a rotate button is held

 public:
  float propRotateSpeed = 90;  ///< degrees per second

 private:
  float sensevity = 0;  // world units per screen pixel

 public:
  void awake() override;
  void start() override;
  void update(float dt) override;
  void on_destroy() override;
  bool handles_pointer() const override { return true; }
  void on_begin_drag(const eng::PointerEvent& e) override;
  void on_drag(const eng::PointerEvent& e) override;

  /// The rotate buttons: +1 or -1 while pressed, 0 when released.
  void PropRotate(int rotateDir);
  /// The force slider moved.
  void WindForceChange(float force);
  /// "Set": confirms the selection and records it.
  void SettingOkay();
  /// "destroy": removes the selection and its record (not during the flight).
  void instrumDelete();
  /// "RETURN PREVIOUS": brings back the recorded tools once after a restart.
  void ToolsReturn();
  /// "GO!": releases the balloon.
  void startToFly();
  /// Records the selection in the memory.
  void AddToolInfo();
  /// Greys the edit buttons when nothing is selected.
  void SetButtonsColor();
  /// A tap on a placed tool (its instumentsOffOn) selects it.
  void SelectTool(eng::Object* tool);
  /// The explanation panel's close button: hides it and starts the goal preview, the camera
  /// gliding to the goal for 4 seconds while the hint line names it.
  void CloseTutorPan();

  eng::Object* selection() const { return InstrumentInstantiated.get(); }
  bool can_return() const { return canReturn; }
  bool recorded() const { return seted; }

  /// The wind force of a tool (its first PropellerForce), 0 without one.
  static float tool_force(const eng::Object* tool);

 private:
  eng::Routine HideReturnHint();
  eng::Routine TutorPreview();
  eng::RoutineId returnHintRoutine = 0;
  void set_force(eng::Object* tool, float force);
  void show_force(float force);
  void put_down(eng::Object* tool);
  void click(int clip);
};
