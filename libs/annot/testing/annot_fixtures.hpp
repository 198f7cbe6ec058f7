#pragma once
// Small documents for the annotation tests: pages whose /Annots and
// annotation objects are given as PDF text.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace ts::annot::testing {

// Catalog 1, page tree 2, pages 3.. (each with its /Annots value as text, ""
// for none), then `objects` numbered from
// 3 + pages.size() in order.
inline std::string document_text(const std::vector<std::string>& pages,
                                 const std::vector<std::string>& objects = {}) {
    std::vector<std::string> entries;
    for (const std::string& annots : pages) {
        entries.push_back("/MediaBox [0 0 300 300] " + (annots.empty() ? "" : "/Annots " + annots));
    }
    return cos::testing::pages_document_text(entries, objects);
}

inline cos::Document open_document(const std::string& text) {
    auto document = cos::testing::open_text(text);
    if (!document) throw std::runtime_error(document.error().message());
    return std::move(*document);
}

// The keys of a dictionary, in their order.
inline std::vector<std::string> keys_of(const cos::Dictionary& dict) {
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : dict.entries) keys.push_back(entry.key);
    return keys;
}

// The dictionary of object 4, where the tests put the annotation they edit.
inline cos::Dictionary annot_4(const cos::Document& document) {
    return *dictionary_of(*cos::get_object(document, 4));
}

}  // namespace ts::annot::testing
