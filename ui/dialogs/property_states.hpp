#pragma once
// The App's states of the dialogs that change properties: the Document
// Properties edit buffers and font reading, Duplicate Field, the framed field, shared-field
// and link states, and the figures of Set Alternate Text.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "a11y/figures.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "organize/initial_view.hpp"
#include "ui/dialogs/alt_figure_preview.hpp"
#include "ui/dialogs/font_report_read.hpp"
#include "ui/forms/field_properties_state.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/forms/shared_field_properties.hpp"

namespace ts::ui {

// Title, Author, Subject and Keywords, in this order.
inline constexpr std::array<const char*, 4> kDescriptionKeys{"Title", "Author", "Subject",
                                                             "Keywords"};

struct DescriptionEdits {
    engine::DocumentId document = 0;
    std::array<std::string, 4> values;
};

struct InitialViewEdits {
    engine::DocumentId document = 0;
    organize::InitialView view;
};

struct DuplicateFieldState {
    std::optional<std::string> name;  // present while the dialog has a field to copy
    std::uint8_t all = 1;             // 1 all pages, 0 the range
    std::uint64_t from = 1;           // 1-based
    std::uint64_t to = 1;
    std::optional<engine::DocumentEdit> confirmed_edit;  // OK's copy, of one frame
};

struct AltTextState {
    bool active = false;
    engine::DocumentId document = 0;
    std::vector<a11y::FigureTag> figures;
    std::vector<std::string> alt_texts;  // one per figure
    std::vector<bool> decorative;        // one per figure
    std::size_t current = 0;
    // The edit counter when the figures were read: the edits name elements
    // by number, which a reload may give to other objects.
    std::uint64_t edit_counter = 0;
};

struct PropertyDialogStates {
    std::optional<DescriptionEdits> description_edits;
    std::optional<InitialViewEdits> initial_view_edits;
    FontReportRead font_read;
    DuplicateFieldState duplicate_field;
    std::optional<FieldPropertiesState> field_props;
    std::optional<BulkFieldProperties> bulk_field_props;
    std::optional<LinkDialogState> link_props;
    AltTextState alt_text;
    AltFigurePreview alt_preview;
    // The answer of the property dialog shown, in the frame it is given: its
    // OK, and the earlier version Document Properties was asked to open.
    bool confirmed = false;
    std::optional<std::uint64_t> revision_to_open;
};

}  // namespace ts::ui
