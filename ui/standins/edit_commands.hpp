#pragma once
// The editing commands that have not landed yet: opening addresses from
// documents and the Link Properties dialog.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/document_edit.hpp"
#include "ui/dialogs/prompt_records.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;

// An address a link, button or script wants opened: only http, https and
// mailto addresses are taken, and only while no link prompt is pending;
// the rest are refused with a notice.
void check_document_address(App& app, std::string_view address, LinkSource source);

// The Link Properties / Create Link state of the link tool: the link being
// made (no index) or changed.
struct LinkPropertiesState {
    std::uint64_t page = 0;
    std::optional<std::uint64_t> index;
    engine::Rect rectangle;
    engine::LinkTarget target;
    engine::LinkAppearance appearance;
};
struct LinkDialogAnswer {
    bool apply = false;
    bool close = false;
};
// The body says it is not built and offers Close; it never applies.
LinkDialogAnswer link_properties_dialog(LinkPropertiesState& state, std::uint64_t page_count,
                                        const ThemePalette& palette);
// "Add link" for a new link, else "Change link properties".
engine::DocumentEdit link_dialog_command(const LinkPropertiesState& state);

}  // namespace ts::ui
