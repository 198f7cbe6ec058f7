/*
 * Tells a cross-reference table from a stream by whether the keyword xref stands at the offset,
 * and passes the section to the reader for that kind, in the map form or the lazy form. Neither
 * function decodes entries itself; errors and the lazy form's empty result go back to the caller
 * as the readers gave them.
 */
#include "cos/xref_section.hpp"

#include "cos/parser.hpp"
#include "cos/xref_stream.hpp"
#include "cos/xref_table.hpp"

namespace ts::cos {

namespace {

// An offset past the end is cut to the file's size before the cast, so the lexer starts at the
// end, not outside the bytes.
Lexer lexer_at(const SharedFile& file, std::uint64_t offset) {
    return Lexer{file.bytes,
                 static_cast<std::size_t>(std::min<std::uint64_t>(offset, file.bytes.size()))};
}

}  // namespace

PdfResult<SectionRead> read_section_into_map(const SharedFile& file, std::uint64_t decode_limit,
                                             std::uint64_t offset, XrefMapBuilder& section,
                                             EntryBudget& budget,
                                             std::vector<std::string>& warnings) {
    Lexer lexer = lexer_at(file, offset);
    if (expect_keyword(lexer, "xref")) {
        return read_table_into_map(file.bytes, lexer, offset, section, budget, warnings);
    }
    // The stream reader starts again from the offset, so whatever the lexer consumed in looking
    // for the keyword does not matter.
    return read_stream_into_map(file, decode_limit, offset, section, budget);
}

PdfResult<std::optional<LazySection>> read_section_lazy(const SharedFile& file,
                                                        std::uint64_t decode_limit,
                                                        std::uint64_t offset) {
    Lexer lexer = lexer_at(file, offset);
    if (expect_keyword(lexer, "xref")) return read_table_lazy(file.bytes, lexer);
    return read_stream_lazy(file, decode_limit, offset);
}

}  // namespace ts::cos
