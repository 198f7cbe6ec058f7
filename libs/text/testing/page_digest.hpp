/*
 * Folds a page's assembled text, or a raw capture, into one 64-bit FNV-1a hash for comparing
 * results. Both digest_of overloads feed a fresh Digest field by field, and since every step
 * depends on the hash so far, the order of the calls is part of the result: reordering or adding a
 * field changes all digests, including any stored as expected values.
 */
#pragma once
// A page text's digest, bit for bit: text, boxes, quads, directions, line
// ids, space flags and search text. Two assemblies that agree on every
// digest read their pages alike.
#include <bit>
#include <cstdint>
#include <string>

#include "text/page_text.hpp"
#include "text/text_device.hpp"

namespace ts::text::fixtures {

struct Digest {
    std::uint64_t h = 14695981039346656037ull;
    // Hashes the eight bytes from the lowest up, whatever the machine's byte order: 1 goes in as
    // 01 and then seven zero bytes.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    // Hashes the bit pattern, not the value, so 0.0 and -0.0 give different digests. The cast
    // picks the integer overload; without it the call would be ambiguous.
    void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
    // The length goes first to keep neighbouring strings apart: "ab", "c" and "a", "bc" would
    // otherwise feed the same characters.
    void add(const std::string& s) {
        add(static_cast<std::uint64_t>(s.size()));
        for (unsigned char c : s) add(static_cast<std::uint64_t>(c));
    }
};

inline std::uint64_t digest_of(const PageText& text) {
    Digest d;
    d.add(static_cast<std::uint64_t>(text.size()));
    // Line ids and space flags are parallel to the runs, so one index serves all three.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const TextRun& run = text.runs()[i];
        d.add(run.text);
        for (float v : run.bbox) d.add(v);
        for (const TextPoint& p : run.quad) {
            d.add(p.x);
            d.add(p.y);
        }
        d.add(run.direction32.x);
        d.add(run.direction32.y);
        d.add(static_cast<std::uint64_t>(text.line_ids()[i]));
        d.add(static_cast<std::uint64_t>(text.space_before()[i]));
    }
    const SearchText& search = text.search_text();
    d.add(static_cast<std::uint64_t>(search.folded.size()));
    for (char32_t c : search.folded) d.add(static_cast<std::uint64_t>(c));
    for (std::uint32_t s : search.run_starts) d.add(static_cast<std::uint64_t>(s));
    return d.h;
}

// A capture's digest over every field of every glyph and replacement
// record, bit for bit.
inline std::uint64_t digest_of(const CapturedText& captured) {
    Digest d;
    // Digest has no overload for double, and narrowing to float would hide differences in the low
    // bits, so all 64 bits go in as an integer.
    const auto add_double = [&](double v) { d.add(std::bit_cast<std::uint64_t>(v)); };
    const auto add_box = [&](const std::array<float, 4>& box) {
        for (float v : box) d.add(v);
    };
    d.add(static_cast<std::uint64_t>(captured.glyphs.size()));
    for (const TextGlyph& g : captured.glyphs) {
        add_double(g.direction.x);
        add_double(g.direction.y);
        d.add(g.orientation);
        d.add(g.text);
        add_box(g.bbox);
        for (const TextPoint& p : g.quad) {
            d.add(p.x);
            d.add(p.y);
        }
        d.add(g.direction32.x);
        d.add(g.direction32.y);
    }
    d.add(static_cast<std::uint64_t>(captured.replacements.size()));
    for (const TextReplacement& r : captured.replacements) {
        d.add(static_cast<std::uint64_t>(r.included));
        d.add(r.glyph_index);
        d.add(r.text);
        // As with strings, the count ahead of the list marks where one replacement's source glyphs
        // end and the next record begins.
        d.add(static_cast<std::uint64_t>(r.source_glyphs.size()));
        for (const SourceGlyph& s : r.source_glyphs) {
            d.add(s.text);
            add_box(s.bbox);
        }
    }
    d.add(static_cast<std::uint64_t>(captured.mixed_span));
    return d.h;
}

}  // namespace ts::text::fixtures
