// Data models that tell their views they changed. Observers may join or leave while they are
// being notified; the list follows the same slot rules as the listener lists.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Core {

class IObservable;

class IObserver {
 public:
  virtual ~IObserver() = default;
  virtual void OnObjectChanged(IObservable& observable) = 0;
};

class IObservable {
 public:
  virtual ~IObservable() = default;
  virtual void SetChanged() = 0;
  virtual void AddObserver(IObserver& observer) = 0;
  virtual void RemoveObserver(IObserver& observer) = 0;
};

class Observable : public IObservable {
 public:
  Observable() = default;
  // A copy is a new model with the same data: it has no observers of its own.
  Observable(const Observable&) : Observable() {}
  Observable& operator=(const Observable&) { return *this; }
  ~Observable() override;

  bool IsChanged() const { return _isChanged; }

  // Marks the model changed and notifies every observer before returning.
  void SetChanged() override;
  void AddObserver(IObserver& observer) override;
  void RemoveObserver(IObserver& observer) override;

  void Commit() { _isChanged = false; }
  void SetChangedAndCommit();
  void Clear();

  // Reads as expired once the model is gone, so an observer never reaches a freed model.
  std::weak_ptr<const Observable*> Lifeline() const { return _lifeline; }

 protected:
  // Called with the number of observers after each change to it.
  virtual void OnObserversChanged(int32_t count) { (void)count; }

 private:
  std::vector<IObserver*> _observers;
  int32_t _count = 0;
  bool _isChanged = false;
  std::shared_ptr<const Observable*> _lifeline = std::make_shared<const Observable*>(this);
};

}  // namespace Core
