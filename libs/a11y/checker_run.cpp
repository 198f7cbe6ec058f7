/*
 * Runs the accessibility checks over one document and collects one result per rule. It settles the
 * list of pages, scans the content of each listed page into shared totals, and walks the structure
 * tree in a single pass for all enabled structure rules. Only then does the rule loop turn these
 * facts into findings, so the scan and the walk must come first. The rule index alone decides
 * whether a rule is answered from the walk, by the page rules, by a document test, or left to a
 * person. Long lists are cut just before the status is set.
 */
#include "a11y/checker_run.hpp"

#include <cmath>
#include <map>
#include <string>

#include "a11y/checker_content_scan.hpp"
#include "a11y/checker_page_rules.hpp"
#include "a11y/checker_structure.hpp"
#include "a11y/figures.hpp"
#include "cos/page_tree.hpp"
#include "crypt/security_handler.hpp"

namespace ts::a11y {
namespace {

// The three groups don't overlap, and an index in none of them (0, 1, 2, 4, 5, 6) falls through to
// document_test.
bool is_structure_rule(std::uint8_t rule) { return rule >= 19 && rule <= 31; }
bool is_manual_rule(std::uint8_t rule) {
    return rule == 3 || rule == 7 || (rule >= 13 && rule <= 16);
}
bool is_page_rule(std::uint8_t rule) {
    return (rule >= 8 && rule <= 12) || rule == 17 || rule == 18;
}

// An absent key gives an empty object instead of a null pointer, so callers can dereference the
// result at once. They must hold the returned object for as long as they use a dictionary taken
// from it.
cos::SharedObject followed_entry(const cos::Document& document, const cos::Dictionary& dict,
                                 std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr) return std::make_shared<const cos::Object>();
    return cos::resolve_object(document, *value);
}

struct DocumentFacts {
    const cos::Document& document;
    // Owns the object that `catalog` points into; when no catalog dictionary can be read,
    // `catalog` points to a static empty one instead.
    cos::SharedObject catalog_holder;
    const cos::Dictionary* catalog = nullptr;
    // Counts the whole document, not only the checked pages.
    std::size_t page_count = 0;
    const ContentScanResults& scan;
};

// Conditions within a rule are tested independently, so rules 2 and 5 can give two findings each.
// An empty list means the rule passes.
std::vector<CheckerFinding> document_test(const DocumentFacts& facts, std::uint8_t rule) {
    const cos::Document& document = facts.document;
    const cos::Dictionary& catalog = *facts.catalog;
    std::vector<CheckerFinding> findings;
    const auto add = [&](std::string_view text) {
        findings.push_back(single_finding(text).front());
    };
    switch (rule) {
        case 0:
            // A document without security settings has no permission bits to read and passes.
            if (document.security && (crypt::permission_bits(*document.security).bits &
                                      crypt::kPermExtractForAccessibility) == 0) {
                add("The security settings don't allow screen readers to read the text");
            }
            break;
        case 1:
            // The scan holds the checked pages only. A selection that shows neither text nor
            // images passes.
            if (facts.scan.shows_images && !facts.scan.shows_text) {
                add("No page has text: the document appears to be images of pages");
            }
            break;
        case 2: {
            // Only the presence of the key counts here; even a null value satisfies it.
            if (!cos::dict_contains(catalog, "StructTreeRoot")) {
                add("The document has no tags (structure tree)");
            }
            const cos::SharedObject mark_info = followed_entry(document, catalog, "MarkInfo");
            const cos::Dictionary* mark = dictionary_of(*mark_info);
            const cos::Object* marked = mark != nullptr ? cos::dict_get(*mark, "Marked") : nullptr;
            // Marked is read in place, so only a direct `true` passes, while MarkInfo itself may
            // be a reference.
            if (marked == nullptr || marked->as_bool() == nullptr || !*marked->as_bool()) {
                add("The document isn't marked as tagged (MarkInfo Marked)");
            }
            break;
        }
        case 4:
            if (!dict_get_text(document, catalog, "Lang")) add("No document language is set");
            break;
        case 5: {
            const cos::SharedObject info = followed_entry(document, document.trailer, "Info");
            static const cos::Dictionary kEmpty;
            const cos::Dictionary* info_dict = dictionary_of(*info);
            if (!dict_get_text(document, info_dict != nullptr ? *info_dict : kEmpty, "Title")) {
                add("The document has no title");
            }
            const cos::SharedObject preferences =
                followed_entry(document, catalog, "ViewerPreferences");
            const cos::Dictionary* preferences_dict = dictionary_of(*preferences);
            // Stays false for a missing dictionary, a missing key and a value that isn't a
            // boolean, so each of them is reported.
            bool shows_title = false;
            if (preferences_dict != nullptr) {
                const cos::SharedObject display =
                    followed_entry(document, *preferences_dict, "DisplayDocTitle");
                shows_title = display->as_bool() != nullptr && *display->as_bool();
            }
            if (!shows_title)
                add("The window shows the file name, not the title (Initial View > Show)");
            break;
        }
        case 6: {
            // 20 pages pass with or without bookmarks; 21 is the first count that needs them.
            if (facts.page_count <= 20) break;
            const cos::SharedObject outlines = followed_entry(document, catalog, "Outlines");
            const cos::Dictionary* outlines_dict = dictionary_of(*outlines);
            if (outlines_dict == nullptr || !cos::dict_contains(*outlines_dict, "First")) {
                CheckerFinding finding;
                finding.template_ = "{n} pages and no bookmarks";
                finding.arguments = {{"{n}", std::to_string(facts.page_count)}};
                finding.text = fill_template(finding.template_, finding.arguments);
                findings.push_back(std::move(finding));
            }
            break;
        }
        default:
            break;
    }
    return findings;
}

using FigureAreas = std::map<cos::Reference, std::pair<std::uint64_t, cos::Rect>>;

FigureAreas figure_areas_of(const cos::Document& document) {
    FigureAreas areas;
    for (const FigureTag& figure : collect_figure_tags(document)) {
        if (!figure.page_index || !figure.bounds) continue;
        const cos::Rect& box = *figure.bounds;
        // Rejects infinite, NaN, empty and reversed boxes, so that a stored area has a positive
        // width and height.
        if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) ||
            !std::isfinite(box.y1) || !(box.x0 < box.x1) || !(box.y0 < box.y1)) {
            continue;
        }
        // The key is the tag's own object reference, the same value a structure finding carries in
        // `object`.
        areas[cos::Reference{figure.number, figure.generation}] = {*figure.page_index, box};
    }
    return areas;
}

void attach_figure_areas(const cos::Document& document, std::optional<FigureAreas>& areas,
                         std::vector<CheckerFinding>& findings) {
    // Collecting the figures is put off until some finding names an object, since no other finding
    // could receive an area.
    const bool names_object = std::ranges::any_of(
        findings, [](const CheckerFinding& finding) { return finding.object.has_value(); });
    if (!names_object) return;
    // Filled on first need and kept by the caller, so the rules that ask for areas share one
    // collection.
    if (!areas) areas = figure_areas_of(document);
    for (CheckerFinding& finding : findings) {
        if (!finding.object || !finding.page) continue;
        const auto found = areas->find(*finding.object);
        // The picture must lie on the page the finding names, or the area would mark a place on
        // the wrong page.
        if (found != areas->end() && found->second.first == *finding.page) {
            finding.area = found->second.second;
        }
    }
}

// `total` can be larger than the list, because structure rules count every finding but store a
// limited number. With a limit of 200 and a total of 201, 200 findings stay and the closing line
// says 1 more, which makes 201 entries.
void bound_findings(std::vector<CheckerFinding>& findings, std::uint64_t total) {
    if (total <= FINDING_LIMIT) return;
    if (findings.size() > FINDING_LIMIT) findings.resize(FINDING_LIMIT);
    CheckerFinding closing;
    closing.template_ = "\u2026 and {n} more";
    closing.arguments = {{"{n}", std::to_string(total - FINDING_LIMIT)}};
    closing.text = fill_template(closing.template_, closing.arguments);
    findings.push_back(std::move(closing));
}

}  // namespace

CheckerReport run_accessibility_checker(const cos::Document& document,
                                        const CheckerOptions& options) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    std::vector<std::uint64_t> checked;
    if (options.pages) {
        for (std::uint64_t index : *options.pages) {
            if (index < pages.size()) checked.push_back(index);
        }
    } else {
        for (std::uint64_t index = 0; index < pages.size(); ++index) checked.push_back(index);
    }
    const std::optional<cos::SharedObject> root = struct_tree_root_object(document);

    ContentScanResults scan;
    for (std::uint64_t index : checked) {
        const cos::Dictionary& page = pages[index].dict;
        auto resources = std::make_shared<const cos::Dictionary>(
            dict_get_dictionary(document, page, "Resources"));
        const cos::Bytes content = page_content_bytes(document, page);
        ContentScanContext context{document, scan, index, {}, {}, {}};
        // A page listed twice is scanned twice, so its items count twice in the shared results.
        scan_untagged_content(context, content, resources, false, 0);
    }

    const auto enabled = [&](std::uint8_t rule) { return options.rules.contains(rule); };
    ElementRuleState element_state;
    for (std::uint8_t rule = 19; rule <= 31; ++rule) {
        // Creating the empty entry is what switches a rule on: add_element_finding drops findings
        // for rules that have no entry.
        if (enabled(rule)) element_state.findings[rule];
    }
    if (!element_state.findings.empty() && root) {
        walk_structure_tree(document, *root, pages, element_state);
    }

    DocumentFacts facts{document, {}, nullptr, pages.size(), scan};
    static const cos::Dictionary kEmptyCatalog;
    facts.catalog = &kEmptyCatalog;
    if (const auto root_ref = cos::trailer_root_ref(document.trailer)) {
        facts.catalog_holder = cos::get_object(document, root_ref->number);
        if (const cos::Dictionary* catalog = dictionary_of(*facts.catalog_holder)) {
            facts.catalog = catalog;
        }
    }

    std::optional<FigureAreas> figure_areas;
    CheckerReport report;
    report.results.reserve(kCheckerRuleCount);
    for (std::uint8_t rule = 0; rule < kCheckerRuleCount; ++rule) {
        RuleResult result;
        result.rule = rule;
        // Tested before the manual group, so a manual rule that isn't enabled reads as skipped.
        if (!enabled(rule)) {
            result.status = RuleStatus::Skipped;
        } else if (is_manual_rule(rule)) {
            result.status = RuleStatus::NeedsManualCheck;
        } else {
            std::uint64_t total = 0;
            if (is_structure_rule(rule)) {
                ElementFindings& entry = element_state.findings[rule];
                // The map is ordered by element ordinal, so findings come out in document order.
                for (auto& [ordinal, finding] : entry.stored)
                    result.findings.push_back(std::move(finding));
                total = entry.count;
            } else {
                result.findings = is_page_rule(rule)
                                      ? evaluate_page_rules(document, rule, pages, checked, scan,
                                                            root.has_value())
                                      : document_test(facts, rule);
                total = result.findings.size();
            }
            // Must precede bound_findings, whose closing line belongs to no object.
            if (rule >= 19 && rule <= 23)
                attach_figure_areas(document, figure_areas, result.findings);
            bound_findings(result.findings, total);
            result.status = result.findings.empty() ? RuleStatus::Passed : RuleStatus::Failed;
        }
        report.results.push_back(std::move(result));
    }
    return report;
}

}  // namespace ts::a11y
