#pragma once
// What a document claims to conform to: its PDF/A and PDF/UA identification
// and the condition of each output intent.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"

namespace ts::preflight {

struct DeclaredConformance {
    // Part number and the conformance letter upper-cased (empty when unset).
    std::optional<std::pair<std::uint8_t, std::string>> pdfa;
    std::optional<std::uint8_t> pdfua_part;
    // OutputConditionIdentifier of each output intent, empty where missing.
    std::vector<std::string> output_conditions;

    friend bool operator==(const DeclaredConformance&, const DeclaredConformance&) = default;
};

// Reads only; never fails.
DeclaredConformance read_declared_conformance(const cos::Document& document);

// An optional "+" and decimal digits up to 255; none for anything else.
std::optional<std::uint8_t> read_part_number(std::string_view text);

}  // namespace ts::preflight
