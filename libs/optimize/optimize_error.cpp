/*
 * Turns an OptimizeError into its message by visiting the variant. ErrorText needs an overload for
 * every alternative, or std::visit does not compile; PDF errors are passed on to their own text
 * function.
 */
#include "optimize/optimize_error.hpp"

namespace ts::optimize {
namespace {

struct ErrorText {
    std::string operator()(const OptimizeError::NoPageTree&) const {
        return "the document has no page tree";
    }
    std::string operator()(const cos::PdfError& e) const { return cos::pdf_error_text(e); }
    std::string operator()(const OptimizeError::Cancelled&) const {
        return "the optimization was cancelled";
    }
};

}  // namespace

std::string optimize_error_text(const OptimizeError& error) {
    return std::visit(ErrorText{}, error.value());
}

}  // namespace ts::optimize
