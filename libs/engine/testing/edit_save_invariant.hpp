#pragma once
// The promise of opening, editing and saving: a document either opens
// view-only and says why, or its edits (page 1 turned, a new title) are
// saved so that every reader finds the pages shown before, the turn and the
// title. Shared by the fault table and the engine_edit_save fuzz target.
#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/save_session.hpp"
#include "engine/session_refresh.hpp"
#include "inspect/structure_inspection.hpp"

namespace ts::engine::testing {

inline constexpr const char* kEditedTitle = "Edited title";

struct EditSaveOutcome {
    bool opened = false;
    bool view_only = false;  // with a reason given
    bool edited = false;
    // The saves that passed verify_reopen (which the interface writes),
    // incremental first, then the rewrite.
    std::vector<cos::SharedBytes> written;
    std::optional<std::string> broken;  // the promise a save broke
};

// Checks saved bytes through the object layer and the rendering parser
// against the pages shown before the edit.
inline std::optional<std::string> saved_as_shown(const cos::SharedBytes& saved,
                                                 const std::vector<inspect::SummaryPage>& before) {
    cos::PdfResult<cos::Document> reread =
        cos::load_document(saved, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!reread) return "our reader cannot load the saved file: " + reread.error().message();
    const std::vector<cos::PageEntry> pages = cos::collect_pages(*reread);
    if (pages.size() != before.size())
        return fmt::format("our reader finds {} pages, {} were shown", pages.size(), before.size());
    const int turned = (before[0].rotation + 90) % 360;
    if (cos::page_rotation(pages[0].dict, *reread) != turned)
        return "our reader finds page 1 unturned";
    if (document_info_text(*reread, "Title") != kEditedTitle)
        return "our reader finds no new title";
    auto shown = inspect::inspect_structure(saved, std::nullopt);
    if (!shown)
        return "the rendering parser cannot open the saved file: " + shown.error().message();
    if (shown->pages.size() != before.size())
        return fmt::format("the rendering parser shows {} pages, {} were shown",
                           shown->pages.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // A page /Kids repeats is one object: it turns wherever it is shown,
        // whatever generation its reference names, as both readers look an
        // object up by its number.
        const bool first_page =
            before[i].object.number == before[0].object.number && before[0].object.number;
        const int rotation = i == 0 || first_page ? turned : before[i].rotation;
        if (shown->pages[i].rotation != rotation || shown->pages[i].box != before[i].box)
            return fmt::format("the rendering parser shows page {} otherwise", i + 1);
    }
    return std::nullopt;
}

inline EditSaveOutcome open_edit_save(const cos::SharedBytes& bytes) {
    EditSaveOutcome outcome;
    Engine engine;
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    const auto id = open_session_guarded(engine, "fault.pdf", std::nullopt, bytes, std::nullopt);
    if (!id) return outcome;
    outcome.opened = true;
    Session* session = find_session(engine, *id);
    if (!session->document) {
        outcome.view_only = true;
        if (session->edit_error.value_or("").empty())
            outcome.broken = "opened view-only without saying why";
        return outcome;
    }
    const std::vector<inspect::SummaryPage> before = session->structure.inspected.pages;
    if (!apply_to_document(engine, *id, edits::RotatePages{{0}, 90})) return outcome;
    if (!apply_to_document(engine, *id, edits::SetInfo{"Title", kEditedTitle})) return outcome;
    outcome.edited = true;
    for (auto save : {save_incremental, save_rewritten}) {
        auto saved = save(engine, *id);
        // A save refused, or refused by its check, writes nothing.
        if (!saved || !verify_reopen(engine, *id, *saved)) continue;
        if (auto broken = saved_as_shown(*saved, before)) {
            outcome.broken = std::move(broken);
            return outcome;
        }
        outcome.written.push_back(*saved);
    }
    return outcome;
}

}  // namespace ts::engine::testing
