// Ad notifications wait here until the frame loop delivers them on the main thread, so a
// handler never runs in the middle of another component's update.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class AdNotificationQueue {
 public:
  void Post(std::function<void()> notification) { pending_.push_back(std::move(notification)); }

  // Delivers what was queued before the call; what handlers post meanwhile waits for the next
  // delivery, so one notification cannot answer another within the same frame.
  void Deliver() {
    if (pending_.empty()) return;
    std::vector<std::function<void()>> now;
    now.swap(pending_);
    for (auto& n : now) n();
  }

  bool empty() const { return pending_.empty(); }
  size_t size() const { return pending_.size(); }
  void Clear() { pending_.clear(); }

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
