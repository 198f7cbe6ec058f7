#pragma once
// A count of array or dictionary elements a walk may still examine; once it
// is spent, or the thread's work is cancelled, the walk ends as if its
// arrays ended.
#include <cstdint>

#include "base/cancel_scope.hpp"

namespace ts::inspect {

class WalkBudget {
  public:
    explicit WalkBudget(std::uint64_t elements) : left_(elements) {}
    // Takes one element; false once the budget is spent.
    bool take() {
        if (left_ == 0 || base::cancel_requested()) return false;
        --left_;
        return true;
    }

    bool spent() const { return left_ == 0; }

  private:
    std::uint64_t left_;
};

}  // namespace ts::inspect
