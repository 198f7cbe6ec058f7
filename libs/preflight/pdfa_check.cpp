/*
 * Runs the rules over one document and gathers what they find in a single list that each step
 * appends to. check_pdfa fixes the order: metadata, encryption, colour, catalog, pages, then the
 * objects by ascending number. The object list is read once for both the colour scan and the
 * object rules, and the page list serves the page actions, the annotation map and the search for
 * drawn fonts. Duplicates go last, so a rule may report the same thing for many objects.
 */
#include "preflight/pdfa_check.hpp"

#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "cos/page_tree.hpp"
#include "preflight/device_colour.hpp"
#include "preflight/document_scan.hpp"
#include "preflight/pdfa_object_rules.hpp"
#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_read.hpp"

namespace ts::preflight {
namespace {

using Findings = std::vector<PdfaFinding>;

bool identified_as(std::string_view xmp, PdfaLevel level) {
    const std::optional<std::string> part = xmp_property(xmp, kPdfaIdNs, "part");
    // An empty optional is unequal to any text, so a missing part fails here without a test of its
    // own.
    if (part != pdfa_part_text(level)) return false;
    const std::optional<std::string> conformance = xmp_property(xmp, kPdfaIdNs, "conformance");
    return conformance == "B" || conformance == "b";
}

// The title is decoded so that it can be compared with the UTF-8 text of the XMP: the bytes FE FF
// 00 52 00 E9 become "Ré". A missing or dangling entry, or one of the wrong kind, gives none.
std::optional<std::string> info_title(const cos::Document& document) {
    const cos::Object* entry = cos::dict_get(document.trailer, "Info");
    if (entry == nullptr) return std::nullopt;
    const std::optional<cos::Dictionary> info = cos::resolve_dict(document, *entry);
    const cos::Object* title = info ? cos::dict_get(*info, "Title") : nullptr;
    if (title == nullptr) return std::nullopt;
    const cos::SharedObject value = cos::resolve_object(document, *title);
    const cos::PdfString* text = value->as_string();
    if (text == nullptr) return std::nullopt;
    return cos::decode_text_string(text->bytes);
}

void check_metadata(const cos::Document& document, PdfaLevel level, Findings& findings) {
    const std::optional<std::string> xmp = read_xmp_packet(document);
    if (!xmp) {
        push_finding(findings, "6.6.2.1", "The document has no XMP metadata", std::nullopt,
                     std::nullopt, true);
        // Without a packet the other metadata rules would only repeat that it is missing.
        return;
    }
    if (!identified_as(*xmp, level)) {
        push_finding(findings, "6.6.4", kUnidentifiedTemplate, pdfa_level_label(level),
                     std::nullopt, true);
    }
    const std::optional<std::string> info = info_title(document);
    const std::optional<std::string> metadata = find_xmp_text(*xmp, "dc:title");
    // A title on one side only is no finding. The comparison is exact, so "Report" and "report"
    // differ.
    if (info && metadata && *info != *metadata) {
        push_finding(findings, "6.6.3",
                     "The title in the metadata and the document information differ", std::nullopt,
                     std::nullopt, true);
    }
}

void check_device_colour(const cos::Document& document, const ObjectList& objects,
                         Findings& findings) {
    const ColourUse use = scan_device_colour(document, objects);
    const OutputIntentProfile intent = pdfa_output_intent(document);
    if (intent.kind == OutputIntentProfile::Kind::Absent) {
        if (use.gray || use.rgb || use.cmyk) {
            // The conversion adds an sRGB intent only where no CMYK is used.
            push_finding(findings, "6.2.3",
                         "Device colour is used, but there is no PDF/A output intent", std::nullopt,
                         std::nullopt, !use.cmyk);
        }
        // CMYK without an intent gives two findings: the general one above, not fixable in this
        // case, and this one.
        if (use.cmyk) {
            push_finding(findings, "6.2.4.3",
                         "DeviceCMYK is used: it needs a CMYK output intent (not added "
                         "automatically)",
                         std::nullopt, std::nullopt, false);
        }
        return;
    }
    // An intent of kind Unknown is unequal to any component count, so it is reported too. A
    // default colour space lifts the demand, and gray is accepted with any intent.
    if (use.cmyk && !use.default_cmyk && intent != OutputIntentProfile::of(4)) {
        push_finding(findings, "6.2.4.3",
                     "DeviceCMYK is used, but the PDF/A output intent isn't a CMYK profile",
                     std::nullopt, std::nullopt, false);
    }
    if (use.rgb && !use.default_rgb && intent != OutputIntentProfile::of(3)) {
        push_finding(findings, "6.2.4.3",
                     "DeviceRGB is used, but the PDF/A output intent isn't an RGB profile",
                     std::nullopt, std::nullopt, false);
    }
}

void check_catalog(const cos::Document& document, const cos::Dictionary& catalog,
                   Findings& findings) {
    // The key alone counts, whatever its value: /AA 1 is reported as well.
    if (cos::dict_contains(catalog, "AA")) {
        push_finding(findings, "6.5.2", "The document has additional actions (/AA)", std::nullopt,
                     std::nullopt, true);
    }
    if (const cos::Object* names = cos::dict_get(catalog, "Names")) {
        const std::optional<cos::Dictionary> dict = cos::resolve_dict(document, *names);
        if (dict && cos::dict_contains(*dict, "JavaScript")) {
            push_finding(findings, "6.5.1", "The document has document-level JavaScript",
                         std::nullopt, std::nullopt, true);
        }
    }
    if (const cos::Object* form = cos::dict_get(catalog, "AcroForm")) {
        const std::optional<cos::Dictionary> dict = cos::resolve_dict(document, *form);
        const cos::Object* need = dict ? cos::dict_get(*dict, "NeedAppearances") : nullptr;
        const bool* flag = need ? need->as_bool() : nullptr;
        // The pointer is null unless the value is a boolean, so a missing or wrongly typed entry
        // passes like false.
        if (flag != nullptr && *flag) {
            push_finding(findings, "6.4.1",
                         "The form asks viewers to make appearances (NeedAppearances)",
                         std::nullopt, std::nullopt, true);
        }
    }
}

void check_page_actions(const std::vector<cos::PageEntry>& pages, Findings& findings) {
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (!cos::dict_contains(pages[index].dict, "AA")) continue;
        // The text counts pages from 1 and the page field from 0: index 4 gives "5" and 4.
        push_finding(findings, "6.5.2", "Page {} has additional actions", std::to_string(index + 1),
                     index, true);
    }
}

// The first finding of each (clause, message, page), in order.
Findings without_duplicates(Findings findings) {
    std::set<std::tuple<std::string_view, std::string, std::optional<std::uint64_t>>> seen;
    Findings kept;
    kept.reserve(findings.size());
    for (PdfaFinding& finding : findings) {
        // The key copies the message before the finding is moved away. Whether a finding is
        // fixable is not part of the key, so the first one's flag stays.
        if (seen.emplace(finding.clause, finding.message, finding.page).second) {
            kept.push_back(std::move(finding));
        }
    }
    return kept;
}

}  // namespace

std::vector<PdfaFinding> check_pdfa(const cos::Document& document, PdfaLevel level) {
    Findings findings;
    const cos::Dictionary catalog = read_catalog(document);
    check_metadata(document, level, findings);
    if (cos::dict_contains(document.trailer, "Encrypt")) {
        push_finding(findings, "6.1.3", "The document is encrypted", std::nullopt, std::nullopt,
                     true);
    }
    const ObjectList objects = collect_objects(document);
    check_device_colour(document, objects, findings);
    check_catalog(document, catalog, findings);
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    check_page_actions(pages, findings);
    // An object alone tells neither its page nor whether its font is drawn with, so both are
    // worked out before the loop.
    const AnnotationPages annotation_pages = map_annotation_pages(document, pages);
    const std::optional<FontReferences> fonts = drawn_fonts(document, pages);
    for (const auto& [reference, object] : objects) {
        check_object(document, reference, *object, level, annotation_pages, fonts, findings);
    }
    return without_duplicates(std::move(findings));
}

}  // namespace ts::preflight
