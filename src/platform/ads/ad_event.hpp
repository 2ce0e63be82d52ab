// A multicast notification on an ad object or network. Handlers run in the order they were
// added; a handler may add or clear handlers, or drop the ad, while the event is being raised.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  AdEvent& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }

  // Raises to the handlers present when the call began. Ad notifications are rare, so the
  // copy that makes this safe against changes made by a handler costs nothing that matters.
  void Raise(Args... args) const {
    const std::vector<Handler> now = handlers_;
    for (const Handler& h : now) h(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
