// Run-time state that a component's copy does not take.
//
// Components copy themselves with their default copy constructor, so that every setting
// (and any setting added later) reaches a copy of a template. What a copy must start without
// (live particles, a physics body, a drag in progress) is kept in one struct wrapped in
// FreshOnCopy: copying it gives a default-made T, as a new component would have.
//
//   struct Run { b2Body* body = nullptr; Vec2 pending_force; };
//   FreshOnCopy<Run> run_;   // run_.body, run_.pending_force
#pragma once

namespace eng {

template <class T>
struct FreshOnCopy : T {
  FreshOnCopy() = default;
  /// A copy starts as a default-made T, whatever the original holds.
  FreshOnCopy(const FreshOnCopy&) : T() {}
  // Components are never assigned to one another, so neither is their run-time state.
  FreshOnCopy& operator=(const FreshOnCopy&) = delete;
};

/// A flag of the run-time state, false in a copy (registered with a list, say).
struct RunFlag {
  bool on = false;
};

}  // namespace eng
