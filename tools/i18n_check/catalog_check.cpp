/*
 * Compares a catalog with the source list as two sets of (context, source) keys. parse_source_list
 * builds one set from the list's text, check_catalog builds the other from what the program's own
 * reader accepted, and coverage_line turns the resulting count into a line of text.
 */
#include "tools/i18n_check/catalog_check.hpp"

#include <fmt/core.h>

#include "ui/i18n/catalog.hpp"

namespace ts::i18n_check {

namespace {

// A line of this context switches a language's behaviour instead of
// translating a source ("english signature labels").
constexpr std::string_view kFlagContext = "flag";

// A line with n tabs gives n + 1 columns, empty ones included. The views point into the line.
std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> columns;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        columns.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return columns;
        start = tab + 1;
    }
}

}  // namespace

SourceList parse_source_list(std::string_view text) {
    SourceList list;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const auto columns = split_tabs(line);
        // Context and source are both required; further columns are ignored.
        if (columns.size() < 2) continue;
        list.emplace(ui::unescape_catalog_field(columns[0]).text,
                     ui::unescape_catalog_field(columns[1]).text);
    }
    return list;
}

CatalogFindings check_catalog(const ui::Language& language, std::string_view text,
                              const SourceList& sources) {
    // Parsed in logical order: the display-order conversion changes values
    // only, and the keys are what is compared here.
    ui::ParsedCatalog parsed = ui::parse_catalog(text, language.plural_rule, false);
    CatalogFindings findings;
    findings.dropped = std::move(parsed.messages);

    // Each part of the parsed catalog gets back the context its lines are written with, so its
    // keys compare equal to those of the list.
    SourceList present;
    for (const auto& [source, translation] : parsed.catalog.plain) present.emplace("", source);
    for (const auto& [id, label] : parsed.catalog.ids) present.emplace("@id", id);
    for (const auto& [source, forms] : parsed.catalog.plurals) present.emplace("@plural", source);
    for (const auto& [context, entries] : parsed.catalog.contexts) {
        // Flags translate no source and would otherwise be reported as stale.
        if (context == kFlagContext) continue;
        for (const auto& [source, translation] : entries) present.emplace(context, source);
    }
    // With sources A and B and a catalog holding B and C, translated is 1, C is stale and A is
    // missing.
    for (const SourceKey& key : present) {
        if (sources.contains(key)) {
            ++findings.translated;
        } else {
            findings.stale.push_back(key);
        }
    }
    for (const SourceKey& key : sources) {
        if (!present.contains(key)) findings.missing.push_back(key);
    }
    return findings;
}

std::string coverage_line(std::string_view code, const CatalogFindings& findings,
                          std::size_t sources) {
    // An empty list counts as fully covered, which also avoids dividing by zero.
    const double share = sources == 0 ? 100.0
                                      : 100.0 * static_cast<double>(findings.translated) /
                                            static_cast<double>(sources);
    return fmt::format("{}: {} of {} sources ({:.1f} %)", code, findings.translated, sources,
                       share);
}

}  // namespace ts::i18n_check
