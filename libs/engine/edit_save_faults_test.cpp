// Damaged files, opened, edited (page 1 turned, a new title) and saved both
// ways: what the user saw survives in every reader, or the document opened
// view-only and said why.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/testing/edit_save_invariant.hpp"
#include "engine/testing/session_fixtures.hpp"

namespace ts::engine {
namespace {

using Fault = std::function<std::string(std::string)>;

// Faults name the text they damage; a base without it (objects packed into
// compressed streams) is left as it is and the case passed over.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

Fault replace(std::string from, std::string to) {
    return [=](std::string text) { return replaced(std::move(text), from, to); };
}

Fault truncate_at(double fraction) {
    return [=](std::string text) {
        text.resize(static_cast<std::size_t>(static_cast<double>(text.size()) * fraction));
        return text;
    };
}

// `count` bytes from the first `anchor` on changed by `change`.
Fault bytes_after(std::string anchor, std::size_t count, std::function<char(char)> change) {
    return [=](std::string text) {
        const std::size_t at = text.find(anchor);
        if (at == std::string::npos) return text;
        for (std::size_t i = at; i < std::min(text.size(), at + count); ++i)
            text[i] = change(text[i]);
        return text;
    };
}

// The first object `number` written once more after itself with `body`.
Fault duplicate_object(int number, std::string body) {
    return [=](std::string text) {
        const std::string head = std::to_string(number) + " 0 obj";
        const std::size_t start = text.find(head);
        if (start == std::string::npos) return text;
        const std::size_t end = text.find("endobj", start);
        text.insert(end + 7, head + "\n" + body + "\nendobj\n");
        return text;
    };
}

// qpdf --check findings without their numbers (offsets and object numbers
// move in a saved file).
std::set<std::string> qpdf_findings(const cos::SharedBytes& bytes) {
    const cos::testing::CommandResult checked = cos::testing::qpdf_check(*bytes);
    std::set<std::string> findings;
    std::istringstream lines(checked.output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("WARNING") && !line.starts_with("qpdf:")) continue;
        // Where a finding stands (file, object stream, offset) moves too.
        line = std::regex_replace(line, std::regex("^WARNING: \\S+( [^:]*)?: "), "WARNING: ");
        findings.insert(std::regex_replace(line, std::regex("[0-9]+"), "#"));
    }
    return findings;
}

struct FaultCase {
    const char* label;
    Fault fault;
    bool must_edit;  // a fault every reader repairs alike: the edit is saved
    // A finding the save may add: a reference to an object the damage lost
    // is written as null, and qpdf, silent about the lost object, names the
    // null.
    const char* accepted = nullptr;
};

TEST(EditSaveFaults, WhatWasShownSurvivesEverySave) {
    const std::string plain = cos::testing::simple_pdf(3).str();
    const std::string packed = testing::text_of(testing::shared(
        cos::testing::qpdf_transform(cos::testing::bytes_of(plain), "--object-streams=generate")));
    const auto flip = [](char c) { return static_cast<char>(c ^ 0x5A); };
    const auto zero = [](char) { return '\0'; };
    const std::vector<FaultCase> cases = {
        {"sound", [](std::string text) { return text; }, true},
        {"truncated before the tail", truncate_at(0.97), true},
        {"truncated in the middle", truncate_at(0.6), false,
         "WARNING:  object is supposed to be a stream or an array of streams but is neither"},
        {"truncated to a third", truncate_at(0.33), false},
        {"flipped bytes in a page", bytes_after("5 0 obj", 12, flip), false},
        {"zeroed page tree", bytes_after("2 0 obj", 30, zero), false},
        {"zeroed cross-reference data", bytes_after("xref", 40, zero), false},
        {"a page object duplicated",
         duplicate_object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>"), false},
        {"a huge /Count", replace("/Count 3", "/Count 99999999999999999999"), false},
        {"/Count 2147483647", replace("/Count 3", "/Count 2147483647"), true},
        {"/Count 0", replace("/Count 3", "/Count 0"), true},
        {"a huge /Size", replace("/Size 10", "/Size 99999999999999999999"), false},
        {"a huge startxref",
         [](std::string text) {
             const std::size_t at = text.rfind("startxref\n") + 10;
             return text.replace(at, text.find('\n', at) - at, "99999999999999999999");
         },
         true},
        {"endobj deleted", replace("endobj", ""), false},
        {"trailer keyword deleted", replace("trailer", ""), false},
        {"startxref deleted", replace("startxref", ""), true},
        {"a box number in exponent form", replace("0 0 612 792", "0 0 612 1e300"), false},
        {"a box integer of 30 digits",
         replace("0 0 612 792", "0 0 612 100000000000000000000000000000"), false},
        {"a box real past the float range",
         replace("0 0 612 792", "0 0 612 " + std::string("1") + std::string(40, '0') + ".5"),
         false},
        {"garbage after a page's content number", replace("/Contents 4 0 R", "/Contents 4 : R"),
         false},
        {"garbage before a page's box",
         replace("/Parent 2 0 R /MediaBox", "/Parent 2 : R /MediaBox"), false},
        {"garbage inside a page's box", replace("0 0 612 792", "0 0 : 612 792"), false},
        {"a page repeated in /Kids",
         [](std::string text) {
             text = replaced(std::move(text), "/Count 3", "/Count 4");
             return replaced(std::move(text), "7 0 R ]", "7 0 R 7 0 R ]");
         },
         true},
    };
    for (const auto& [base_label, base] :
         {std::pair{"table", plain}, std::pair{"streams", packed}}) {
        for (const FaultCase& c : cases) {
            SCOPED_TRACE(std::string(base_label) + ": " + c.label);
            const std::string damaged = c.fault(base);
            const bool sound = std::string_view(c.label) == "sound";
            if (std::string_view(base_label) == "table") {
                EXPECT_EQ(damaged == base, sound);
            }
            if (damaged == base && !sound) continue;
            const cos::SharedBytes bytes = testing::shared(damaged);
            const testing::EditSaveOutcome outcome = testing::open_edit_save(bytes);
            EXPECT_FALSE(outcome.broken.has_value()) << outcome.broken.value_or("");
            if (!outcome.opened) continue;
            EXPECT_TRUE(outcome.view_only || outcome.edited);
            if (c.must_edit && std::string_view(base_label) == "table") {
                EXPECT_TRUE(outcome.edited);
                EXPECT_EQ(outcome.written.size(), 2u);
            }
            // What qpdf finds in the damaged file, or in its own rewrite of it
            // (a reference to a lost object is written as null by any writer).
            std::set<std::string> before = qpdf_findings(bytes);
            if (!outcome.written.empty()) {
                cos::testing::QpdfTool qpdf;
                if (std::optional<std::string> rewritten = qpdf.transform(damaged, ""))
                    before.merge(qpdf_findings(testing::shared(*rewritten)));
            }
            if (c.accepted) {
                before.insert(c.accepted);
                before.insert("qpdf: operation succeeded with warnings");
            }
            for (const cos::SharedBytes& written : outcome.written) {
                for (const std::string& finding : qpdf_findings(written)) {
                    EXPECT_TRUE(before.contains(finding)) << "new in qpdf's findings: " << finding;
                }
            }
        }
    }
}

}  // namespace
}  // namespace ts::engine
