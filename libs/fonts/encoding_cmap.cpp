/*
 * Collects codespace ranges and CID mappings from CMap text in one forward pass. The outer loop
 * looks for the begin words, and the matching reader takes over with the same `pos`, so that the
 * loop resumes where the section ended.
 */
#include "fonts/encoding_cmap.hpp"

#include <algorithm>

#include "fonts/cmap_lexer.hpp"

namespace ts::fonts {

namespace {

void read_codespace(EncodingCMap& cmap, std::string_view data, std::size_t& pos) {
    while (auto pair = next_cmap_pair(data, pos, "endcodespacerange")) {
        if (!pair->first.is_bytes() || !pair->second.is_bytes()) continue;
        // Both ends must have the same byte count, as the range stores a single length.
        if (pair->first.bytes.size() != pair->second.bytes.size()) continue;
        // Goes on reading when the list is full, so that the rest of the section is consumed here
        // and not by the outer loop.
        if (cmap.codespace.size() >= kMaxCMapEntries) continue;
        // Read before the bytes are moved away below.
        const std::uint64_t length = pair->first.bytes.size();
        cmap.codespace.push_back(
            {std::move(pair->first.bytes), std::move(pair->second.bytes), length});
    }
}

void read_cid_ranges(EncodingCMap& cmap, std::string_view data, std::size_t& pos) {
    while (auto triple = next_cmap_triple(data, pos, "endcidrange")) {
        if (!triple->first.is_bytes() || !triple->second.is_bytes()) continue;
        const auto cid = parse_cmap_u32(triple->third);
        if (!cid || cmap.cids.size() >= kMaxCMapEntries) continue;
        cmap.cids.push_back(
            {cmap_code_value(triple->first.bytes), cmap_code_value(triple->second.bytes), *cid});
    }
}

void read_cid_chars(EncodingCMap& cmap, std::string_view data, std::size_t& pos) {
    while (auto pair = next_cmap_pair(data, pos, "endcidchar")) {
        if (!pair->first.is_bytes()) continue;
        const auto cid = parse_cmap_u32(pair->second);
        if (!cid || cmap.cids.size() >= kMaxCMapEntries) continue;
        const std::uint32_t code = cmap_code_value(pair->first.bytes);
        // A single code is a range of one: low and high are equal.
        cmap.cids.push_back({code, code, *cid});
    }
}

}  // namespace

EncodingCMap read_encoding_cmap(std::string_view data) {
    EncodingCMap cmap;
    std::size_t pos = 0;
    while (auto token = next_cmap_token(data, pos)) {
        if (token->is_word("begincodespacerange")) {
            read_codespace(cmap, data, pos);
        } else if (token->is_word("begincidrange")) {
            read_cid_ranges(cmap, data, pos);
        } else if (token->is_word("begincidchar")) {
            read_cid_chars(cmap, data, pos);
        }
    }
    // Lengths 2, 1, 2 become 1, 2, 2, with the two-byte ranges still in file order.
    std::ranges::stable_sort(cmap.codespace, {}, &CodespaceRange::length);
    return cmap;
}

}  // namespace ts::fonts
