// Timed routines: C++20 coroutines resumed by the engine after waits in game time.
//
//   eng::Routine Blink(Object* o) {
//     for (;;) { o->set_active(!o->active_self()); co_await eng::wait_seconds(0.5f); }
//   }
//   component->start_routine(Blink(o));
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coroutine_compat.h"

namespace eng {

class Component;
using RoutineId = uint64_t;

/// What a suspended routine waits for before the engine resumes it.
struct RoutineWait {
  enum Kind { None, Frame, GameSeconds, RealSeconds, Until, Child } kind = None;
  double until = 0;        // game or real time to reach
  uint64_t min_frame = 0;  // never resume before this frame
  std::function<bool()> pred;
  RoutineId child = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  /// Hands the coroutine frame over (the scheduler owns it afterwards).
  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

  /// `co_await other_routine()` runs it on the same component and waits for its end.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle h_;
};

namespace detail {
double routine_game_time();
double routine_real_time();
uint64_t routine_frame();
Component* current_routine_owner();
RoutineId start_child_routine(Component* owner, Routine r);
bool routine_alive(RoutineId id);
}  // namespace detail

struct WaitAwaiter {
  RoutineWait w;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    w.min_frame = detail::routine_frame() + 1;
    h.promise().wait = std::move(w);
  }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled by the game speed factor); resumes on a later frame.
inline WaitAwaiter wait_seconds(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::GameSeconds;
  w.until = detail::routine_game_time() + seconds;
  return {std::move(w)};
}
/// Waits `seconds` of real time, unaffected by the game speed factor.
inline WaitAwaiter wait_realtime(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::RealSeconds;
  w.until = detail::routine_real_time() + seconds;
  return {std::move(w)};
}
/// Resumes on the next frame.
inline WaitAwaiter next_frame() {
  RoutineWait w;
  w.kind = RoutineWait::Frame;
  return {std::move(w)};
}
/// Resumes on the first later frame on which `pred` returns true.
inline WaitAwaiter wait_until(std::function<bool()> pred) {
  RoutineWait w;
  w.kind = RoutineWait::Until;
  w.pred = std::move(pred);
  return {std::move(w)};
}

struct Routine::ChildAwaiter {
  Routine child;
  RoutineId id = 0;
  bool await_ready() {
    id = detail::start_child_routine(detail::current_routine_owner(), std::move(child));
    return !detail::routine_alive(id);
  }
  void await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Child;
    w.child = id;
    w.min_frame = detail::routine_frame();
    h.promise().wait = std::move(w);
  }
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

}  // namespace eng
