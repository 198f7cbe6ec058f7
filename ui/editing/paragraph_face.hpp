#pragma once
// The face the in-place editor draws a paragraph's text in: the page's own
// embedded program where it is whole and draws every character of the
// text, else fontconfig's match of its family; found on a worker and baked
// into the interface's atlas between frames. Until it is in, the editor
// draws in the interface's face.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "renderpool/worker_thread.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/toolkit/page_faces.hpp"

namespace ts::ui {

struct ParagraphFace {
    std::string key;  // of the program among the page faces
    FaceProgram program;
    std::string name;  // the embedded font's base name, or the matched family
    bool embedded = false;
    float line_per_em = 1.0f;  // ascender to descender over the em, as FreeType reads it
    float ascender = 0.8f;     // over the em, as FreeType reads it
    // The ascent over the em that the page's text boxes of the paragraph
    // take from its PDF font: its first baseline lies that far below them.
    std::optional<float> page_ascent;
};

// Looks for the face (reads and opens font programs: for a worker).
std::optional<ParagraphFace> find_paragraph_face(const cos::Document& document,
                                                 std::uint64_t page, std::string_view base_font,
                                                 bool bold, bool italic, std::string_view text);

// Follows the tab's open paragraph: starts the search when the paragraph or
// the document changed, and once its answer is in offers the program to
// the page faces. The face when it is in, else nothing.
const ParagraphFace* drive_paragraph_face(const DocumentTab& tab, const engine::Session& session);

}  // namespace ts::ui
