// Turns the chain of string segments under this root into a small simulation: one
// invisible node per segment, each hanging from the segment's parent by a DistanceJoint3D,
// and copies the nodes back onto the segments every physics step.
#pragma once

#include <vector>

#include "engine/core/object.h"

class RopeRoot : public eng::Behaviour<RopeRoot> {
 public:
  float NodeMass = 1;
  float JointSpring = 0.1f;
  float JointDamper = 5;
  eng::Vec3 RotationOffset;  ///< degrees, added after each node's rotation
  eng::Vec3 PositionOffset;
  std::vector<eng::ObjectRef> CopySource;       ///< the nodes, in creation order
  std::vector<eng::ObjectRef> CopyDestination;  ///< entry i is the segment of node i
  /// One parent for the nodes of every rope in the scene.
  static inline eng::ObjectRef NodeContainer;

  void awake() override;
  void on_enable() override;
  void fixed_update(float step) override;

 private:
  void AddChildren(eng::Object* parent);
  // Segments' places under their parents as built: a balloon put back elsewhere (a continue)
  // starts its string hanging again instead of pointing wherever the old nodes were.
  std::vector<eng::Vec3> restLocal_;
  bool enabledOnce_ = false;
};
