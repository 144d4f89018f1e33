// A flag that copies as false: components copied from templates start unregistered.
#pragma once

namespace eng::detail {

struct RunFlag {
  bool on = false;
  RunFlag() = default;
  RunFlag(const RunFlag&) {}
  RunFlag& operator=(const RunFlag&) { return *this; }
};

}  // namespace eng::detail
