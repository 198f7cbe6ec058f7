#pragma once
// Stand-ins for text recognition and printing pages as pictures, whose
// engine jobs are not built yet: they refuse, leaving the document as it
// was.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/adapters/edit_records.hpp"
#include "engine/engine.hpp"
#include "print/sheet_layout.hpp"

namespace ts::engine {

struct RecognitionOptions {
    std::string language;
    float resolution = 300;
    bool skip_pages_with_text = false;
};

struct PageRecognition {
    std::vector<RecognizedWord> words;
    std::optional<std::string> message;
    std::uint64_t page = 0;
};

// Recognition of the pages (empty: every page), applied as one history
// step; the failure is the text shown.
std::expected<std::vector<PageRecognition>, std::string> start_recognition(
    Engine& engine, DocumentId id, const std::vector<std::uint64_t>& pages,
    const RecognitionOptions& options);

// An image-only PDF with one page per listed page, in list order, or the
// failure's text.
std::expected<cos::Bytes, std::string> print_pages_as_images(
    const Session& session, const std::vector<std::uint64_t>& pages,
    const print::ImagePrint& picture, bool hide_comments);

}  // namespace ts::engine
