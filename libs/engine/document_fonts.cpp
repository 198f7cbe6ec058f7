/*
 * Reads a session's font report, either at once or in steps that a caller may spread over threads.
 * font_reading takes a snapshot, read_fonts turns it into a list without touching the session, and
 * keep_fonts stores that list if it still applies. The at-once path, document_fonts, fills the
 * same cache, session.structure.fonts.
 */
#include "engine/document_fonts.hpp"

#include <utility>

#include "inspect/structure_inspection.hpp"

namespace ts::engine {

FontReading font_reading(const Session& session) {
    FontReading reading{session.file_bytes, session.password, std::nullopt};
    if (session.document) reading.document = cos::copy_document(*session.document);
    return reading;
}

FontList read_fonts(const FontReading& reading) {
    // Exceptions end here too, so a failed reading and a file without fonts both give an empty
    // list.
    try {
        std::expected<FontList, render::PdfOpenError> fonts =
            reading.document
                ? inspect::inspect_fonts(reading.bytes, reading.password, *reading.document)
                : inspect::inspect_fonts(reading.bytes, reading.password);
        return fonts ? std::move(*fonts) : FontList();
    } catch (...) {
        return FontList();
    }
}

bool keep_fonts(Session& session, const cos::SharedBytes& read_from, FontList fonts) {
    if (session.structure.fonts || session.file_bytes != read_from) return false;
    session.structure.fonts = std::move(fonts);
    return true;
}

const FontList& document_fonts(Session& session) {
    if (!session.structure.fonts) session.structure.fonts = read_fonts(font_reading(session));
    return *session.structure.fonts;
}

bool font_reading_is_quick(const Session& session) {
    // Both limits are inclusive: 64 pages still count as quick, 65 don't.
    return session.structure.inspected.pages.size() <= kQuickFontReadingPages &&
           session.file_bytes->size() <= kQuickFontReadingBytes;
}

}  // namespace ts::engine
