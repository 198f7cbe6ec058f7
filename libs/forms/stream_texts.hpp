#pragma once
// Texts read from streams (field values, scripts) during one reading of a
// form. Each stream object is decoded once, however many fields name it, and
// all the stream text handed out by one reading stays within one budget, so
// one compressed bomb named by thousands of fields costs one bounded decode.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "cos/document.hpp"

namespace ts::forms {

// Decoded stream text handed out by one reading, in bytes.
inline constexpr std::uint64_t kStreamTextBudget = 256ull << 20;

enum class StreamTextForm {
    TextString,  // a PDF text string (values)
    Utf8Lossy,   // UTF-8, invalid sequences replaced (scripts)
};

class StreamTexts {
  public:
    explicit StreamTexts(std::uint64_t budget = kStreamTextBudget) : remaining_(budget) {}

    // The text of `value` (a Reference is loaded) when it is a stream that
    // decodes within the budget left; nothing for other objects, a failed
    // decode, or once the budget is spent.
    std::optional<std::string> text(const cos::Document& document, const cos::Object& value,
                                    StreamTextForm form);

  private:
    std::optional<std::string> decode(const cos::Stream& stream, StreamTextForm form);
    std::optional<std::string> charge(const std::optional<std::string>& text);

    std::uint64_t remaining_;
    std::map<std::pair<std::uint32_t, StreamTextForm>, std::optional<std::string>> decoded_;
    // Streams that failed to decode once fail in every form: a bomb is
    // inflated to the budget only once.
    std::set<std::uint32_t> failed_;
};

}  // namespace ts::forms
