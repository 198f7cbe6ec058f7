#pragma once
// The PDF/A rules judged on each indirect object by itself: actions,
// annotations, form fields, fonts, streams and file specifications.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "cos/page_tree.hpp"
#include "preflight/device_colour.hpp"
#include "preflight/pdfa_finding.hpp"
#include "preflight/pdfa_level.hpp"
#include "preflight/used_fonts.hpp"

namespace ts::preflight {

// The first page (in page-list order) whose /Annots lists each reference;
// built once so that finding an annotation's page costs one lookup.
using AnnotationPages = std::unordered_map<cos::Reference, std::uint64_t, ReferenceHash>;

AnnotationPages map_annotation_pages(const cos::Document& document,
                                     const std::vector<cos::PageEntry>& pages);

// `drawn_fonts`, when known, limits the font rule to the fonts content and
// appearances draw with.
void check_object(const cos::Document& document, const cos::Reference& reference,
                  const cos::Object& object, PdfaLevel level, const AnnotationPages& pages,
                  const std::optional<FontReferences>& drawn_fonts,
                  std::vector<PdfaFinding>& findings);

}  // namespace ts::preflight
