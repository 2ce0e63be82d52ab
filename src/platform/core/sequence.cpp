// Hand-off between nested sequences: a finished inner sequence resumes the one awaiting it.
#include "platform/core/sequence.hpp"

namespace engine {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    if (p.entry) p.entry->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

void Sequence::await_resume() {
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

}  // namespace engine
