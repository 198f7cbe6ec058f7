#pragma once
// Stand-in for the redaction services the engine calls: the marks are read
// from /Redact annotations; applying them is not available yet.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::engine {

// A redaction error; its text is what the user sees.
struct RedactError {
    std::string text;
    std::string message() const { return text; }
};

struct RedactionMark {
    std::uint64_t page = 0;
    std::vector<std::array<double, 4>> rectangles;  // x0, y0, x1, y1 in user space
};

// Every /Redact annotation of every page: one rectangle per quadrilateral of
// its /QuadPoints (their bounding box), else its /Rect.
std::vector<RedactionMark> read_redaction_marks(const cos::Document& document);

}  // namespace ts::engine
