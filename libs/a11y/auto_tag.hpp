#pragma once
// Text-only automatic tagging: an untagged document whose pages draw only
// text gets a flat structure tree, one P element per text object under one
// Document element. Either every page with text is tagged or nothing is.
#include <cstdint>
#include <expected>
#include <string>

#include "cos/document.hpp"

namespace ts::a11y {

inline constexpr std::size_t kMaxAutoTagPages = 1000;
inline constexpr std::size_t kMaxAutoTagContentBytes = 16'777'216;
inline constexpr std::size_t kMaxAutoTagOperations = 100'000;
inline constexpr std::size_t kMaxTaggedTextObjects = 4096;

struct AutoTagSummary {
    std::uint64_t pages_tagged = 0;
    std::uint64_t elements_tagged = 0;
};

class AutoTagError {
  public:
    enum class Kind { AlreadyTagged, NoText, TooManyPages, Page, NoCatalog, Pdf };

    static AutoTagError of(Kind kind) { return AutoTagError(kind); }
    static AutoTagError page(std::uint64_t number, std::string message) {
        AutoTagError e(Kind::Page);
        e.page_ = number;
        e.text_ = std::move(message);
        return e;
    }
    static AutoTagError pdf(const cos::PdfError& error) {
        AutoTagError e(Kind::Pdf);
        e.text_ = error.message();
        return e;
    }

    Kind kind() const { return kind_; }
    std::string message() const;

  private:
    explicit AutoTagError(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::uint64_t page_ = 0;
    std::string text_;
};

std::string display_autotag_error(const AutoTagError& error);

// Works on a copy that replaces `document` only when the whole run succeeds.
std::expected<AutoTagSummary, AutoTagError> auto_tag_text(cos::Document& document);

}  // namespace ts::a11y
