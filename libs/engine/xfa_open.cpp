/*
 * Runs the steps between an XFA form and its fields so that each answers a value or a
 * GuardedFailure and lets no exception out. Failures the form code reports itself are marked as
 * not internal, while an exception caught by the guard is marked internal. The opening step works
 * in a fixed order: lay the form out, draw the field appearances, then collect the texts on
 * characters that could not be drawn.
 */
#include "engine/xfa_open.hpp"

#include <fmt/format.h>

#include <exception>

#include "cos/object_dictionary.hpp"
#include "engine/xfa_data_merge.hpp"
#include "engine/xfa_field_values.hpp"
#include "forms/field_regeneration.hpp"
#include "forms/field_tree.hpp"
#include "xfa/form_layout.hpp"

namespace ts::engine {

namespace {

// A failure the step foresaw, hence `internal` false; only run_guarded_step sets it to true.
std::unexpected<GuardedFailure> step_failed(std::string text) {
    return std::unexpected(GuardedFailure{std::move(text), false});
}

// A signature's appearance belongs to its signer.
bool is_signed_signature(const cos::Document& document, const forms::FormField& field) {
    if (field.kind != forms::FieldKind::Signature) return false;
    const cos::SharedObject object = cos::get_object(document, field.object.number);
    const cos::Dictionary* dict = object ? cos::dictionary_of(*object) : nullptr;
    // /V is what makes the field signed. A signature field without it is still open and gets a new
    // appearance like the others.
    return dict != nullptr && cos::dict_get(*dict, "V") != nullptr;
}

}  // namespace

// The type of an exception is only known by throwing it again, so `caught` must hold one. Texts
// are taken from std::exception, std::string and C strings; an int, say, ends as "unknown error".
std::string guarded_exception_text(std::exception_ptr caught) {
    try {
        std::rethrow_exception(caught);
    } catch (const std::exception& error) {
        return error.what();
    } catch (const std::string& text) {
        return text;
    } catch (const char* text) {
        // A null pointer can't become a string, so it falls through to the general text.
        if (text != nullptr) return text;
    } catch (...) {
    }
    return "unknown error";
}

// Fields are redrawn in reading order, and there is no undoing: when the third fails, the first
// two keep their new appearances.
std::optional<std::string> refresh_field_appearances(cos::Document& document) {
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        if (is_signed_signature(document, field)) continue;
        if (auto drawn = forms::regenerate_field_appearance(document, field); !drawn) {
            return fmt::format("{}: {}", field.name, drawn.error().message());
        }
    }
    return std::nullopt;
}

Guarded<xfa::XfaLayoutInfo> lay_out_xfa_on_open(cos::Document& document) {
    return run_guarded_step([&]() -> Guarded<xfa::XfaLayoutInfo> {
        // Comes first because the layout makes the fields that the next steps read.
        std::expected<xfa::XfaLayoutInfo, xfa::XfaError> layout = xfa::lay_out_xfa_form(document);
        if (!layout) return step_failed(layout.error().message());
        if (std::optional<std::string> failed = refresh_field_appearances(document)) {
            return step_failed(std::move(*failed));
        }
        // Asked after the redraw, so the texts speak of the appearances just drawn; added at the
        // end, they follow the layout's own warnings.
        for (std::string& message : undrawn_field_messages(document)) {
            layout->warnings.push_back(std::move(message));
        }
        return std::move(*layout);
    });
}

Guarded<std::vector<std::string>> load_xfa_data_into_fields(cos::Document& document) {
    return run_guarded_step(
        [&]() -> Guarded<std::vector<std::string>> { return copy_xfa_data_to_fields(document); });
}

Guarded<xfa::StoreOutcome> sync_fields_to_xfa_data(cos::Document& document,
                                                   const xfa::XfaTemplate* form_template,
                                                   std::optional<cos::Reference>& memo) {
    // `memo` is captured by reference, so the stream that the write made reaches the caller's
    // variable.
    return run_guarded_step([&]() -> Guarded<xfa::StoreOutcome> {
        std::expected<xfa::StoreOutcome, std::string> written =
            write_fields_to_datasets(document, form_template, memo);
        if (!written) return step_failed(std::move(written.error()));
        return std::move(*written);
    });
}

}  // namespace ts::engine
