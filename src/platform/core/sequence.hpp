// Sequences: coroutines owned by a behaviour, resumed by the frame loop after Update.
//
//   Sequence Blink() { for (;;) { co_await Wait(0.5f); Toggle(); } }
//   StartSequence(Blink());
//
// A sequence may await another sequence; the inner one runs to its end first.
#pragma once

#include "platform/core/coroutine.hpp"
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

namespace detail {
struct SequenceEntry;
}

class Sequence {
 public:
  struct promise_type {
    detail::SequenceEntry* entry = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  // Awaiting a sequence from another runs it inline until it finishes.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().entry = parent.promise().entry;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume();

  Handle release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };

struct SequenceEntry {
  uint64_t id = 0;
  const void* owner = nullptr;
  Sequence::Handle root;
  std::coroutine_handle<> leaf;
  WaitKind kind = WaitKind::None;
  double until = 0;
  int64_t frame = 0;
  std::function<bool()> predicate;
  bool finished = false;
  bool stopped = false;
  bool running = false;
};

// Parks the awaiting coroutine on its entry with the given wait.
void Park(SequenceEntry* entry, std::coroutine_handle<> h, WaitKind kind, double seconds,
          std::function<bool()> predicate);

}  // namespace detail

struct WaitAwaiter {
  detail::WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::Park(h.promise().entry, h, kind, seconds, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

// Game seconds: halted by a time scale of 0.
inline WaitAwaiter Wait(float seconds) { return {detail::WaitKind::GameTime, seconds, {}}; }
inline WaitAwaiter WaitRealtime(float seconds) { return {detail::WaitKind::RealTime, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {detail::WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace engine
