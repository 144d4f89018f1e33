/*
 * Builds the nodes once on awake, then lets physics move them and copies the result back to the
 * segments. Three parallel lists tie node, segment and rest place together by index, with a parent
 * ahead of its children. Both the reset and the copy rely on that order, because moving a segment
 * also moves those below it.
 */
#include "game/hazards/RopeRoot.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/hazards/DistanceJoint3D.h"

void RopeRoot::awake() {
  if (!NodeContainer) NodeContainer = eng::engine().create_object("RopeNodes");
  CopySource.clear();
  CopyDestination.clear();
  restLocal_.clear();
  AddChildren(object());
}

void RopeRoot::on_enable() {
  // The first enabling needs no reset, as the nodes have just been placed on their segments.
  if (!enabledOnce_) {
    enabledOnce_ = true;
    return;
  }
  for (size_t i = 0; i < CopySource.size() && i < CopyDestination.size() && i < restLocal_.size();
       ++i) {
    eng::Object* seg = CopyDestination[i].get();
    eng::Object* node = CopySource[i].get();
    if (!seg || !node) continue;
    seg->set_local_position(restLocal_[i]);
    seg->set_local_rotation(eng::Quat::identity());
    // The segments above are already back in place, so this world position is final; clearing the
    // velocity stops the old swing.
    node->set_position(seg->position());
    if (auto* rb = node->get<eng::Rigidbody>()) rb->set_velocity({0, 0, 0});
  }
}

void RopeRoot::AddChildren(eng::Object* parent) {
  for (int k = 0; k < parent->child_count(); ++k) {
    eng::Object* c = parent->child(k);
    if (!c) continue;
    // Start the node where its segment is, so the first correction has nothing to undo.
    eng::Object* node = eng::engine().create_object(c->name, NodeContainer.get());
    node->set_position(c->position());
    node->set_rotation(c->rotation());

    auto* rb = node->add<eng::Rigidbody>();
    rb->set_use_gravity(true);
    rb->set_kinematic(false);
    rb->set_freeze_rotation(true);
    rb->set_mass(NodeMass);
    rb->set_continuous(true);

    auto* joint = node->add<DistanceJoint3D>();
    // The anchor is the parent segment, not its node, so the root's movement reaches the rope.
    joint->ConnectedBody = parent;
    joint->Spring = JointSpring;
    joint->Damper = JointDamper;
    // The distance is measured here, before physics can move the node; start would overwrite it.
    joint->DetermineDistanceOnStart = false;
    joint->Distance = eng::distance(parent->position(), c->position());

    CopySource.push_back(node);
    CopyDestination.push_back(c);
    restLocal_.push_back(c->local_position());
    AddChildren(c);
  }
}

void RopeRoot::fixed_update(float) {
  const eng::Quat offset = eng::Quat::from_euler(RotationOffset);
  // Entry 0 is skipped, so the first segment stays fixed under the root and the rope keeps its
  // attachment.
  for (size_t i = 1; i < CopySource.size() && i < CopyDestination.size(); ++i) {
    const eng::Object* node = CopySource[i].get();
    eng::Object* seg = CopyDestination[i].get();
    if (!node || !seg) continue;
    seg->set_position(node->position() + PositionOffset);
    seg->set_rotation(node->rotation() * offset);
  }
}
