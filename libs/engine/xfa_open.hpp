#pragma once
// The steps that keep an XFA form and its AcroForm fields in step when a
// document opens and after each edit. Each runs form and XFA code under a
// guard: an exception escaping it becomes an internal failure, never the
// end of the program.
#include <exception>
#include <expected>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "cos/document.hpp"
#include "xfa/datasets_store.hpp"
#include "xfa/form_state.hpp"
#include "xfa/template_model.hpp"

namespace ts::engine {

std::string guarded_exception_text(std::exception_ptr caught);

struct GuardedFailure {
    std::string text;
    // An exception escaped the step: `text` is its message.
    bool internal = false;
    friend bool operator==(const GuardedFailure&, const GuardedFailure&) = default;
};

template <class T>
using Guarded = std::expected<T, GuardedFailure>;

// `step`'s answer, or the internal failure of an exception escaping it (its
// message, "unknown error" when it carries none).
template <class Step>
auto run_guarded_step(Step&& step) -> Guarded<typename std::invoke_result_t<Step>::value_type> {
    try {
        return step();
    } catch (...) {
        return std::unexpected(
            GuardedFailure{guarded_exception_text(std::current_exception()), true});
    }
}

// The first layout of a dynamic form into `document`, with every field
// appearance refreshed; the warnings end with the undrawn-character texts.
Guarded<xfa::XfaLayoutInfo> lay_out_xfa_on_open(cos::Document& document);

// The XFA data's values copied into the fields: the full names changed.
Guarded<std::vector<std::string>> load_xfa_data_into_fields(cos::Document& document);

// The fields' values written into the XFA data (see write_fields_to_datasets).
Guarded<xfa::StoreOutcome> sync_fields_to_xfa_data(cos::Document& document,
                                                   const xfa::XfaTemplate* form_template,
                                                   std::optional<cos::Reference>& memo);

// New appearances for every field's widgets but those of signed signatures;
// the first failure stops it with "{full name}: {error}".
std::optional<std::string> refresh_field_appearances(cos::Document& document);

}  // namespace ts::engine
