// Arbitrary bytes as a PDF: each text region of the first pages rewritten
// with a fixed set of texts and formats (in place, shaped, moved, styled in
// part), on a fresh copy each time. A rewrite may refuse; every object one
// that succeeds changed must pass the object writer and parse back, and
// the page must read again.
#include "edit/paragraph_rewrite.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "cos/open.hpp"
#include "cos/parser.hpp"
#include "cos/writer.hpp"
#include "edit/live_paragraph_edit.hpp"
#include "edit/text_regions.hpp"

namespace {

using namespace ts;

constexpr std::size_t kPagesLooked = 2;
constexpr std::size_t kRegionsLooked = 4;

void check(bool condition) {
    if (!condition) std::abort();
}

struct Edit {
    std::optional<std::string> text;
    edit::TextFormat format;
};

std::array<Edit, 5> edits() {
    edit::TextFormat moved;
    moved.position = std::array<double, 2>{12.5, -30};
    edit::TextFormat styled;
    styled.style_ranges.emplace_back();
    styled.style_ranges.back().range = {0, 3};
    styled.style_ranges.back().font_size = 20;
    styled.style_ranges.back().underline = true;
    styled.alignment = edit::TextAlignment::Centre;
    edit::TextFormat standard;
    standard.standard_font = edit::StandardFontChoice{true, edit::StandardFamily::Times, false};
    standard.alignment = edit::TextAlignment::Justify;
    standard.cover_color = edit::Colour{1, 1, 1};
    return {Edit{"Replaced text", {}}, Edit{std::nullopt, moved},
            Edit{"Two\nlines \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", styled},
            Edit{"caf\xc3\xa9 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d words words", standard},
            Edit{"\xe6\x97\xa5\xe6\x9c\xac", {}}};
}

std::optional<cos::Document> open(const cos::SharedBytes& bytes) {
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return std::nullopt;
    return std::move(*document);
}

// Written and parsed back, each changed object stays one readable object.
void check_changed_objects(const cos::Document& document) {
    for (const auto& [number, entry] : document.changed_objects) {
        if (entry.kind != cos::ChangedEntry::Kind::Set) continue;
        cos::Bytes out;
        check(cos::write_indirect_object(number, entry.generation, *entry.object, out).has_value());
        const auto parsed = cos::parse_indirect_object(
            out, 0, nullptr, [](std::uint32_t, std::uint16_t) { return std::nullopt; });
        check(parsed.has_value());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto first = open(bytes);
    if (!first) return 0;
    static const std::array<Edit, 5> kEdits = edits();
    for (std::size_t page = 0; page < kPagesLooked; ++page) {
        auto regions = edit::read_text_regions(*first, page);
        if (!regions) break;
        for (std::size_t region = 0; region < regions->size() && region < kRegionsLooked;
             ++region) {
            for (const Edit& e : kEdits) {
                auto document = open(bytes);
                auto paragraphs = edit::read_paragraphs(*document, page);
                check(paragraphs.has_value());
                if (!edit::rewrite_paragraph(*document, page, *paragraphs, region, e.text,
                                             e.format))
                    continue;
                check_changed_objects(*document);
                check(edit::read_paragraphs(*document, page).has_value());
            }
            auto document = open(bytes);
            if (edit::apply_live_paragraph_edit(*document, page, region, "Live text")) {
                check_changed_objects(*document);
            }
        }
    }
    return 0;
}
