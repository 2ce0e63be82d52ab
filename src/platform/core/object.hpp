// Base of everything in a scene, and the weak handle that reads as none once it is destroyed.
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// Shared between an object and every handle to it; cleared when the object is freed.
struct Lifeline {
  bool alive = true;
};

class Object {
 public:
  Object() : lifeline_(std::make_shared<Lifeline>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { lifeline_->alive = false; }

  const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

 private:
  std::shared_ptr<Lifeline> lifeline_;
};

// A weak reference to a scene object or component. After the object is destroyed it reads as
// none, so a field pointing at something another system removed never dangles.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  Ref(T& p) { Reset(&p); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void Reset(T* p = nullptr) {
    ptr_ = p;
    life_ = p ? static_cast<const Object*>(p)->lifeline() : nullptr;
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Lifeline> life_;
};

}  // namespace engine
