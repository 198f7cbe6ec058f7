#pragma once
// Reads operands for the content parser and the inline-image reader with the
// result of cos::parse_object at depth 0, but without its worst case on
// damaged content.
//
// After a failed object the content parser moves one byte and reads again,
// so the arrays and dictionaries that a failed attempt passed through are met
// again at the top level, each time one level shallower. Once an array or
// dictionary at some position has failed, the reader recognises containers
// with a memo (results keyed by position and nesting level, runs of plain
// operands, and the byte-wise skipping done at the deepest level) and only
// builds an object once it knows the object reads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "cos/object.hpp"

namespace ts::content {

struct OperandRead {
    std::optional<cos::Object> object;  // none when no object could be read
    std::size_t end = 0;                // where reading stopped, as parse_object leaves it
};

class OperandReader {
  public:
    explicit OperandReader(std::span<const std::uint8_t> bytes);
    ~OperandReader();
    OperandReader(const OperandReader&) = delete;
    OperandReader& operator=(const OperandReader&) = delete;

    // What cos::parse_object gives at depth 0 from `pos`.
    OperandRead read(std::size_t pos);
    // The same read into `out` (false where no object could be read: then
    // `out` holds nothing of use), with `end` where reading stopped.
    bool read_into(std::size_t pos, cos::Object& out, std::size_t& end);

  private:
    class Memo;
    std::span<const std::uint8_t> bytes_;
    std::unique_ptr<Memo> memo_;  // made when the first container fails
    std::size_t horizon_ = 0;     // containers before it may be met again
};

}  // namespace ts::content
