#pragma once
// The font report of a session's pages. Only the Document Properties' Fonts
// tab shows it, so the open does not read it: it is read on first request
// and kept in the session's summary until the summary is read again (an
// edit, save, revert or reload that rebuilds it) or a content edit drops it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "inspect/summary.hpp"

namespace ts::engine {

using FontList = std::vector<inspect::FontReportEntry>;

// What one reading reads, taken from the session so that it may run on
// another thread: the session's current bytes, password and document.
struct FontReading {
    cos::SharedBytes bytes;
    std::optional<std::string> password;
    std::optional<cos::Document> document;
};

FontReading font_reading(const Session& session);

// The report of the reading's bytes; empty when they cannot be read.
FontList read_fonts(const FontReading& reading);

// Keeps `fonts`, read from `read_from`, as the session's report when the
// session still has those bytes and no report yet; true when kept.
bool keep_fonts(Session& session, const cos::SharedBytes& read_from, FontList fonts);

// The session's report, read here on the calling thread when it has none.
const FontList& document_fonts(Session& session);

// Files up to these sizes are read within a small part of a frame; larger
// ones are read on a worker.
inline constexpr std::uint64_t kQuickFontReadingPages = 64;
inline constexpr std::uint64_t kQuickFontReadingBytes = 1'048'576;
bool font_reading_is_quick(const Session& session);

}  // namespace ts::engine
