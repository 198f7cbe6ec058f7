#pragma once
// The one text field per kind of comment that the standard fonts draw, and
// the first character in it they cannot.
#include <optional>
#include <string>

#include "cos/object.hpp"

namespace ts::annot {

struct UndrawableText {
    std::string field;  // e.g. "the comment's text"
    char32_t character = 0;

    friend bool operator==(const UndrawableText&, const UndrawableText&) = default;
};

std::optional<UndrawableText> first_undrawable_in_comment(const cos::Dictionary& annot);

}  // namespace ts::annot
