/*
 * Carries out the accessibility edits, one overload per edit type, so the type of the edit alone
 * selects the operation. Each passes its values to an a11y function that changes the given
 * document, and turns a failure into an EngineError with that function's message.
 */
#include "engine/tag_edits.hpp"

#include <fmt/format.h>

#include "a11y/auto_tag.hpp"
#include "a11y/figures.hpp"
#include "a11y/form_widgets.hpp"
#include "a11y/tag_artifact.hpp"
#include "a11y/tag_edits.hpp"

namespace ts::engine {
namespace {

using TagEditResult = std::expected<void, EngineError>;

// Drops whatever value the a11y function returned, as callers only need to know whether it worked.
// The error type must offer message().
template <class T, class E>
TagEditResult tag_edit_outcome(const std::expected<T, E>& result) {
    if (result) return {};
    return std::unexpected(
        EngineError::with_text(EngineError::Kind::TagEdit, result.error().message()));
}

}  // namespace

TagEditResult apply_tag_edit(cos::Document& document, const edits::AutoTagText&) {
    return tag_edit_outcome(a11y::auto_tag_text(document));
}

TagEditResult apply_tag_edit(cos::Document& document, const edits::TagFormFields&) {
    auto tagged = a11y::tag_form_widgets(document);
    if (tagged) return {};
    // The error of this function is itself the text, without a message(), so tag_edit_outcome does
    // not fit it.
    return std::unexpected(EngineError::with_text(EngineError::Kind::TagEdit, tagged.error()));
}

TagEditResult apply_tag_edit(cos::Document& document, const edits::SetAlternateText& edit) {
    // The edit names the figure by object number only, so the generation is looked up in the
    // document as it stands now.
    return tag_edit_outcome(a11y::set_alternate_text(
        document, edit.element, cos::object_generation(document, edit.element), edit.text));
}

TagEditResult apply_tag_edit(cos::Document& document, const edits::MarkFigureDecorative& edit) {
    return tag_edit_outcome(a11y::mark_figure_decorative(
        document, edit.element, cos::object_generation(document, edit.element)));
}

TagEditResult apply_tag_edit(cos::Document& document, const edits::SetTagProperty& edit) {
    // The number is checked before it is cast to the enum; 9, for example, ends here as Invalid,
    // not TagEdit. Lang is taken as the highest property, so one added after it must move this
    // bound.
    if (edit.property > static_cast<std::uint8_t>(a11y::TagProperty::Lang)) {
        return std::unexpected(
            EngineError::with_text(EngineError::Kind::Invalid,
                                   fmt::format("tag property {} does not exist", edit.property)));
    }
    return tag_edit_outcome(
        a11y::set_tag_property(document, edit.element.number, edit.element.generation,
                               static_cast<a11y::TagProperty>(edit.property), edit.text));
}

TagEditResult apply_tag_edit(cos::Document& document, const edits::MoveTag& edit) {
    return tag_edit_outcome(a11y::move_tag(document, {edit.element.number, edit.element.generation},
                                           {edit.sibling.number, edit.sibling.generation},
                                           edit.after));
}

TagEditResult apply_tag_edit(cos::Document& document, const edits::MarkContentArtifact& edit) {
    return tag_edit_outcome(
        a11y::tag_to_artifact(document, edit.element.number, edit.element.generation));
}

}  // namespace ts::engine
