#pragma once
// Checks one interface catalog against the list of sources: what the
// program's reader drops, entries whose source the interface no longer has,
// and sources the catalog lacks.
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/i18n/languages.hpp"

namespace ts::i18n_check {

// (context, source) as the catalogs write them, unescaped.
using SourceKey = std::pair<std::string, std::string>;
using SourceList = std::set<SourceKey>;

// Reads sources.tsv: context, source and where it is used, TAB-separated.
SourceList parse_source_list(std::string_view text);

struct CatalogFindings {
    // The reader's messages for the entries it leaves out.
    std::vector<std::string> dropped;
    // Entries whose (context, source) is not in the list.
    std::vector<SourceKey> stale;
    // Sources of the list the catalog has no accepted entry for.
    std::vector<SourceKey> missing;
    std::size_t translated = 0;

    bool passes() const { return dropped.empty() && stale.empty() && missing.empty(); }
};

CatalogFindings check_catalog(const ui::Language& language, std::string_view text,
                              const SourceList& sources);

// "de: 2401 of 2406 sources (99.8 %)".
std::string coverage_line(std::string_view code, const CatalogFindings& findings,
                          std::size_t sources);

}  // namespace ts::i18n_check
