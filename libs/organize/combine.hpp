#pragma once
// One new document from pages of several sources: the pages in plan order,
// each source's bookmarks under one closed bookmark of its own, every
// source's attachments, and the print-production identity of the first
// source when every source agrees on it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "organize/carried_metadata.hpp"
#include "organize/embedded_files.hpp"
#include "organize/field_names.hpp"
#include "organize/object_copy.hpp"
#include "organize/organize_error.hpp"
#include "organize/page_import.hpp"

namespace ts::organize {

struct CombinePart {
    std::string title;
    const cos::Document* source = nullptr;
    std::uint64_t source_key = 0;  // parts with one key share one opened source
    std::optional<std::vector<std::uint64_t>> page_indices;  // none: every page
};

struct SourceBookmark {
    std::string title;
    std::vector<OutlineItem> items;
    cos::Reference first_page;
};

struct CarriedFromFirst {
    CarriedMetadata record;
    ReferenceMap object_map;
    std::optional<cos::Document> source;  // kept only when there are output intents
};

struct Combiner {
    cos::Document document;
    std::vector<SourceBookmark> bookmarks;
    std::vector<EmbeddedFileEntry> attachments;
    std::vector<FieldNamePair> renamed_fields;
    std::optional<CarriedFromFirst> carried;
    bool all_equal = true;
    bool skip_field_renaming = false;

    explicit Combiner(bool skip_renaming);
};

struct CombinedDocument {
    cos::Document document;
    std::vector<FieldNamePair> renamed_fields;
};

OrganizeResult<CombinedDocument> combine_sources(std::span<const CombinePart> parts,
                                                 bool skip_field_renaming);

// Appends the pages (all when none are given) after those already there.
OrganizeResult<void> append_document_pages(
    Combiner& combiner, std::string_view title, const cos::Document& source,
    const std::optional<std::vector<std::uint64_t>>& page_indices);

OrganizeResult<cos::Document> finish_combined_document(Combiner combiner);

// One closed top-level bookmark per source, the catalog's /Outlines and
// /PageMode /UseOutlines; nothing without bookmarks.
OrganizeResult<void> build_combined_outline(cos::Document& document,
                                            std::span<const SourceBookmark> bookmarks);

}  // namespace ts::organize
