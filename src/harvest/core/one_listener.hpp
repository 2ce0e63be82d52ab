// Listener lists for the harvest mode's events. Handlers may subscribe and unsubscribe while
// the list is being invoked: a removal only empties its slot (a hole), and the holes are closed
// after an invocation that found some. An invocation neither copies the list nor allocates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "harvest/core/delegate.hpp"

namespace Game::Core {

// The slot rules shared by the listener lists and the observer list of an observable model.
// An entry converts to false when it is a hole.
namespace HoleList {

template <typename T>
std::ptrdiff_t Find(const std::vector<T>& list, const T& item) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] && list[i] == item) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

enum class AddResult { Appended, Unchanged, Moved };

// Appends an absent item; a present one moves to the end, unless it is the only live entry.
template <typename T>
AddResult Add(std::vector<T>& list, int32_t& count, const T& item) {
  // An empty entry would be a hole that counts as live.
  if (!item) return AddResult::Unchanged;
  const auto at = Find(list, item);
  if (at < 0) {
    list.push_back(item);
    ++count;
    return AddResult::Appended;
  }
  if (count == 1) return AddResult::Unchanged;
  list[static_cast<std::size_t>(at)] = T{};
  list.push_back(item);
  return AddResult::Moved;
}

template <typename T>
bool Remove(std::vector<T>& list, int32_t& count, const T& item) {
  const auto at = Find(list, item);
  if (at < 0) return false;
  list[static_cast<std::size_t>(at)] = T{};
  --count;
  return true;
}

// Calls `call(entry)` on every live entry that stood in the list when the walk began, reading
// the list's current length before each step so that entries added meanwhile wait for the next
// walk and a list emptied meanwhile ends it. Holes are closed afterwards, last to first.
template <typename T, typename Call>
void Walk(std::vector<T>& list, const int32_t& count, Call&& call) {
  if (count == 0) return;
  const std::size_t length = list.size();
  for (std::size_t i = 0; i < std::min(length, list.size()); ++i) {
    if (list[i]) call(list[i]);
  }
  if (static_cast<std::size_t>(count) == list.size()) return;
  for (std::size_t i = list.size(); i-- > 0;) {
    if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace HoleList

template <typename T>
class BaseOneListener {
 public:
  using Handler = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  BaseOneListener() = default;
  BaseOneListener(const BaseOneListener&) = delete;
  BaseOneListener& operator=(const BaseOneListener&) = delete;

  // Re-adding a present handler moves it to the end of the call order instead of adding a
  // second copy.
  void Add(const T& action) { HoleList::Add(_list, _count, action); }
  void Remove(const T& action) { HoleList::Remove(_list, _count, action); }
  void RemoveAll() {
    _list.clear();
    _count = 0;
  }
  bool Contains(const T& action) const { return HoleList::Find(_list, action) >= 0; }
  int32_t Count() const { return _count; }

  // Every slot in call order, holes (empty handlers) included.
  const_iterator begin() const { return _list.begin(); }
  const_iterator end() const { return _list.end(); }

 protected:
  template <typename... A>
  void InvokeAll(A&... args) {
    HoleList::Walk(_list, _count, [&](const T& handler) { handler(args...); });
  }

 private:
  std::vector<T> _list;
  int32_t _count = 0;
};

template <typename... Args>
class OneListener final : public BaseOneListener<Delegate<void(Args...)>> {
  static_assert(sizeof...(Args) <= 4, "listener handlers take at most four arguments");

 public:
  using Handler = Delegate<void(Args...)>;

  // Arguments reach every handler unchanged; pass large values by const reference.
  void Invoke(Args... args) { this->InvokeAll(args...); }
};

// What subscribers see of a list: they can join and leave, not invoke or clear it.
template <typename... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  explicit Event(OneListener<Args...>& list) : list_(&list) {}

  void Add(const Handler& handler) const { list_->Add(handler); }
  void Remove(const Handler& handler) const { list_->Remove(handler); }
  const Event& operator+=(const Handler& handler) const {
    Add(handler);
    return *this;
  }
  const Event& operator-=(const Handler& handler) const {
    Remove(handler);
    return *this;
  }

 private:
  OneListener<Args...>* list_;
};

}  // namespace Game::Core
