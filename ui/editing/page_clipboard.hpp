#pragma once
// The program's own page clipboard: copied or cut pages keep their source
// document's bytes, so they paste into any tab even after the source tab
// changed or closed. A paste is one "Insert pages from {name}" step.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

struct PageClipboard {
    std::string source_name;
    cos::SharedBytes source_bytes;     // shared with the source session, never copied
    std::vector<std::uint64_t> pages;  // ascending; empty: nothing copied yet
    engine::DocumentId source_document = 0;
    // A password-protected source as its session read it (with the key that
    // decrypts it), so a paste needs no password; kept in memory only, and
    // let go when the clipboard is replaced.
    std::shared_ptr<const cos::Document> read_source;
};

// The selected pages (else the current one) onto the clipboard; a cut then
// deletes them, refused when no page would be left. Pages the clipboard
// could not paste (a source whose security forbids taking its pages) are
// neither taken nor cut.
void copy_or_cut_pages(const EditScope& scope, bool cut);

// Inserts the clipboard's pages after the highest selected page (else after
// the current one) and selects them; the clipboard stays filled.
void paste_pages(const EditScope& scope);

}  // namespace ts::ui
