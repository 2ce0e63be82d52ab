// A multicast list of callbacks for class-level events that listeners join when enabled and
// leave when disabled. Joining hands back a token; leaving by token is safe at any time, also
// from inside a callback of the same list (the left callback is skipped for the rest of that
// raise, and joiners during a raise are first called on the next one).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class CallbackList {
 public:
  using Token = uint64_t;
  using Fn = std::function<void(Args...)>;

  Token Add(Fn fn) {
    const Token t = ++next_;
    entries_.push_back({t, std::move(fn)});
    return t;
  }

  // Leaving with a token that is not (or no longer) in the list does nothing.
  void Remove(Token t) {
    if (t == 0) return;
    for (auto& e : entries_)
      if (e.token == t) e.token = 0;
    if (depth_ == 0) Compact();
  }

  bool empty() const {
    for (const auto& e : entries_)
      if (e.token != 0) return false;
    return true;
  }
  size_t size() const {
    size_t n = 0;
    for (const auto& e : entries_) n += e.token != 0;
    return n;
  }
  void Clear() {
    for (auto& e : entries_) e.token = 0;
    if (depth_ == 0) Compact();
  }

  void Invoke(Args... args) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (entries_[i].token == 0) continue;
      // Copy: the callback may add to the list and move the vector.
      Fn fn = entries_[i].fn;
      fn(args...);
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    Token token;
    Fn fn;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
  }
  std::vector<Entry> entries_;
  Token next_ = 0;
  int depth_ = 0;
};

}  // namespace engine
