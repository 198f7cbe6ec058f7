#pragma once
// The one error type of the content library.
#include <cstddef>
#include <expected>
#include <string>

namespace ts::content {

class ContentError {
  public:
    enum class Kind { TooLarge, StreamOperand };

    // The parsed form of a content would hold more than `budget` bytes.
    static ContentError too_large(std::size_t budget) {
        return ContentError(Kind::TooLarge, budget);
    }
    // An operation to be written holds a stream, which content cannot.
    static ContentError stream_operand() { return ContentError(Kind::StreamOperand, 0); }

    Kind kind() const { return kind_; }
    // The text shown to the user.
    std::string message() const;

    friend bool operator==(const ContentError&, const ContentError&) = default;

  private:
    ContentError(Kind kind, std::size_t budget) : kind_(kind), budget_(budget) {}

    Kind kind_;
    std::size_t budget_;
};

template <class T>
using ContentResult = std::expected<T, ContentError>;

}  // namespace ts::content
