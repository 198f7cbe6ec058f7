#pragma once
// The optimizer's one error type. The variant order is fixed: other code and
// tests refer to a variant by its index.
#include <expected>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>

#include "cos/object.hpp"
#include "optimize/settings.hpp"

namespace ts::optimize {

class OptimizeError {
  public:
    struct NoPageTree {
        friend bool operator==(const NoPageTree&, const NoPageTree&) = default;
    };
    struct Cancelled {
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };
    using Variant = std::variant<NoPageTree, cos::PdfError, Cancelled>;

    template <class T>
    requires std::is_constructible_v<Variant, T&&> OptimizeError(T&& value)
        : value_(std::forward<T>(value)) {}

    const Variant& value() const { return value_; }
    std::size_t index() const { return value_.index(); }

    friend bool operator==(const OptimizeError&, const OptimizeError&) = default;

  private:
    Variant value_;
};

template <class T>
using OptimizeResult = std::expected<T, OptimizeError>;

// True to go on, false to cancel the run.
using OptimizeProgressFn = std::function<bool(const OptimizeProgress&)>;

// The text the user sees for the error.
std::string optimize_error_text(const OptimizeError& error);

}  // namespace ts::optimize
