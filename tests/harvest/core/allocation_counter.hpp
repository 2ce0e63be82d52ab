// Counts heap allocations made by this thread while armed, for tests that prove a hot path
// allocates nothing.
#pragma once

#include <cstddef>

namespace furrow_test {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t Count() const;
};

}  // namespace furrow_test
