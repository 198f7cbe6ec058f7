#pragma once
// Notes, on this thread, every object number load_object is asked for while
// a log lives: a reader that keeps what it built from objects can later
// tell whether an edit touched any of them. Logs nest; an inner log's
// numbers reach the outer one too.
#include <cstdint>
#include <vector>

namespace ts::cos {

class ObjectReadLog {
  public:
    ObjectReadLog();
    ~ObjectReadLog();
    ObjectReadLog(const ObjectReadLog&) = delete;
    ObjectReadLog& operator=(const ObjectReadLog&) = delete;

    // In the order asked for, repeats included.
    const std::vector<std::uint32_t>& numbers() const { return numbers_; }

    // Called by load_object.
    static void note(std::uint32_t number);

  private:
    ObjectReadLog* outer_;
    std::vector<std::uint32_t> numbers_;
};

}  // namespace ts::cos
