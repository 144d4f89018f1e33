// On every tool the editor places: a press on the tool selects it, and the tool's
// selection animation and normal scale.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

class AddPropeller;

class instumentsOffOn : public eng::Behaviour<instumentsOffOn>, public eng::ui::PointerRole {
 public:
  /// The normal scale of the tool's model (child 1), which the selection animation pulses.
  eng::Vec3 startScale{1, 1, 1};

  void start() override;
  bool handles_pointer() const override { return true; }
  bool takes_drag() const override { return false; }
  void on_pointer_down(const eng::PointerEvent& e) override;

  /// Plays the looping selection animation.
  void PlaySelected();
  /// Stops the selection animation and gives the model back its normal scale.
  void Restore();

 private:
  eng::Ref<AddPropeller> addPropeller;  // found by the panel's name "AddPropellerPanel"
};
