#pragma once
// The steady player of the endless benchmarks and of the browser's measured run: the balloon
// kept from bursting, the tool held just under it, and the balloon taken round to the other
// side when it stops climbing under a wall. It climbs for as long as one likes, so a run
// reaches its heaviest stretch.

class PropellerController;

struct SteadyPilot {
  PropellerController* hub = nullptr;
  float last_y = 0;
  int since_progress = 0;

  /// Takes the run's hub and the balloon's height; false if the scene has none.
  bool take_over();
  /// Before each frame.
  void steer();
  /// Two more saw routines, as after two continues (the harness calls it at frame 2 000).
  static void add_saw_routines();
};
