// Observer bookkeeping and notification of the observable models.
#include "harvest/core/observable.hpp"

#include "harvest/core/one_listener.hpp"

namespace Core {

namespace HoleList = Game::Core::HoleList;

// Holds unowned observer pointers and a changed flag. Notification runs synchronously through the
// shared slot walk, and the count hook follows joins, leaves and a clear.
Observable::~Observable() = default;

void Observable::SetChanged() {
  _isChanged = true;
  HoleList::Walk(_observers, _count,
                 [this](IObserver* observer) { observer->OnObjectChanged(*this); });
}

void Observable::AddObserver(IObserver& observer) {
  if (HoleList::Add(_observers, _count, &observer) == HoleList::AddResult::Appended) {
    OnObserversChanged(_count);
  }
}

void Observable::RemoveObserver(IObserver& observer) {
  if (HoleList::Remove(_observers, _count, &observer)) OnObserversChanged(_count);
}

void Observable::SetChangedAndCommit() {
  SetChanged();
  // Lowered only after the walk, so the flag is already up when the first observer is called.
  _isChanged = false;
}

void Observable::Clear() {
  _observers.clear();
  _count = 0;
  OnObserversChanged(0);
}

}  // namespace Core
