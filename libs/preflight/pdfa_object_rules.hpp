#pragma once
// The PDF/A rules judged on each indirect object by itself: actions,
// annotations, form fields, fonts, streams and file specifications.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "cos/page_tree.hpp"
#include "preflight/device_colour.hpp"
#include "preflight/pdfa_finding.hpp"
#include "preflight/pdfa_level.hpp"

namespace ts::preflight {

// The first page (in page-list order) whose /Annots lists each reference;
// built once so that finding an annotation's page costs one lookup.
using AnnotationPages = std::unordered_map<cos::Reference, std::uint64_t, ReferenceHash>;

AnnotationPages map_annotation_pages(const cos::Document& document,
                                     const std::vector<cos::PageEntry>& pages);

void check_object(const cos::Document& document, const cos::Reference& reference,
                  const cos::Object& object, PdfaLevel level, const AnnotationPages& pages,
                  std::vector<PdfaFinding>& findings);

}  // namespace ts::preflight
