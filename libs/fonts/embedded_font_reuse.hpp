#pragma once
// The searches that let an embedding share what a document already holds: a
// Type0 font identical to the one asked for (reused under its resource name),
// and a whole font program stored by an earlier embedding (marked with the
// key TSFullFont), found among the "TSFull" font resources or the first
// objects of the document.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "fonts/font_dict_values.hpp"
#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

// Resource names of embedded fonts start with this prefix.
inline constexpr std::string_view kEmbeddedFontPrefix = "TSFull";
// Streams compared during the searches decode to at most 17 MiB.
inline constexpr std::size_t kCompareDecodeLimit = 17825792;
inline constexpr std::size_t kMaxReuseCandidates = 256;
inline constexpr std::size_t kMaxScannedObjects = 8192;

// A "TSFull" font resource from its Type0 dictionary down to the reference of
// its font program.
struct EmbeddedFontChain {
    DictionaryRef type0;
    DictionaryRef cid_font;
    cos::Reference font_file;
};

// What a new font would consist of, to compare candidates with.
struct EmbeddedFontParts {
    std::string_view base_name;
    std::string_view unicode_cmap;
    // The CIDToGIDMap bytes of a TrueType font, the glyph CMap text of a CFF one.
    std::span<const std::uint8_t> glyph_map;
    FontProgram program;
};

std::optional<EmbeddedFontChain> read_embedded_font_chain(const cos::Document& document,
                                                          const cos::Object& value);

// A Stream given directly or by reference, decoded within 17 MiB.
std::optional<cos::Bytes> decode_font_stream(const cos::Document& document,
                                             const cos::Object& object);

// The stream carries TSFullFont, a Length1 equal to the program's length and
// exactly the program's bytes.
bool full_font_stream_matches(const cos::Document& document, const cos::Object& object,
                              FontProgram program);
bool font_file_matches_program(const cos::Document& document, cos::Reference font_file,
                               FontProgram program);

// The resource name of an identical embedded font.
std::optional<std::string> find_identical_embedded_font(const cos::Document& document,
                                                        const cos::Dictionary& resources,
                                                        const EmbeddedFontParts& parts);

std::optional<cos::Reference> find_font_file_in_resources(const cos::Document& document,
                                                          const cos::Dictionary& resources,
                                                          FontProgram program);

// Reads through a copy of the document with caches of its own, so the
// document's caches are neither used nor filled.
std::optional<cos::Reference> find_font_file_in_document(const cos::Document& document,
                                                         FontProgram program);

}  // namespace ts::fonts
