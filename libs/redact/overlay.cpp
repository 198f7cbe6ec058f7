/*
 * Turns the redaction marks of one page into content bytes that paint each marked rectangle and
 * set its overlay text inside. build_page_overlay checks a mark's numbers, has the fill written
 * first so that the text lands on top, then writes the text rectangle by rectangle. All output
 * goes through append_within_budget, which lowers a budget owned by the caller and shared between
 * pages. Numbers that are not finite are refused with the same error as too much output. After a
 * refusal the budget stays lowered by what was already written.
 */
#include "redact/overlay.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "fonts/text_width.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::redact {
namespace {

std::unexpected<RedactError> over_budget() {
    return std::unexpected(RedactError(RedactError::AppearanceBudget{}));
}

// The resource name goes into the content, and the widths measure the text; both must mean the
// same font or the alignment is off.
struct FontChoice {
    std::string_view resource;
    fonts::StandardFont widths;
};

FontChoice font_choice(MarkFont font) {
    switch (font) {
        case MarkFont::Times:
            return {"TSTimes", fonts::StandardFont::TimesRoman};
        case MarkFont::Courier:
            return {"TSCour", fonts::StandardFont::Courier};
        // Leaves the switch for the final return, which also serves any value outside the enum.
        case MarkFont::Helvetica:
            break;
    }
    return {"TSHelv", fonts::StandardFont::Helvetica};
}

bool overlay_finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// a × b, or nothing when it overflows 64 bits.
std::optional<std::uint64_t> checked_product(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
    return product;
}

// A count read from a double, when it is finite and within the budget.
std::optional<std::uint64_t> count_within(double value, std::uint64_t budget) {
    // At least one copy is set even where none fits. The argument order matters: with NaN first,
    // std::max returns the NaN, which the next line refuses. That test must come before the cast,
    // which is undefined for values out of range.
    value = std::max(value, 1.0);
    if (!std::isfinite(value) || value > static_cast<double>(budget)) return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

RedactResult<void> append_fill(std::string& out, std::uint64_t& budget, const RedactionMark& mark,
                               const Rgb& fill) {
    const auto& n = format_overlay_number;
    auto appended = append_within_budget(
        out, budget, fmt::format("q {} {} {} rg\n", n(fill[0]), n(fill[1]), n(fill[2])));
    for (const cos::Rect& r : mark.rects) {
        if (!appended) return appended;
        double w = r.x1 - r.x0;
        double h = r.y1 - r.y0;
        // Finite corners can still lie so far apart that their difference overflows to infinity.
        if (!overlay_finite({w, h})) return over_budget();
        appended = append_within_budget(
            out, budget, fmt::format("{} {} {} {} re f\n", n(r.x0), n(r.y0), n(w), n(h)));
    }
    if (!appended) return appended;
    return append_within_budget(out, budget, "Q\n");
}

// The overlay text inside one rectangle; nothing when it would be too small
// to read.
RedactResult<void> append_text(std::string& out, std::uint64_t& budget, const RedactionMark& mark,
                               const cos::Rect& r, const Rgb& colour) {
    const auto& n = format_overlay_number;
    const FontChoice font = font_choice(mark.font);
    const std::string& text = mark.overlay_text;
    const double w = r.x1 - r.x0;
    const double h = r.y1 - r.y0;

    // An automatic size is 0.7 of the height, at most 12: a height of 10 gives 7, a height of 20
    // gives 12.
    double v = mark.font_size > 0 ? mark.font_size : std::min(0.7 * h, 12.0);
    if (mark.font_size <= 0) {
        double t = fonts::standard_font_text_width(font.widths, text, v);
        // Width grows in proportion to size, so one scaling makes the text fit with a margin of 1
        // on each side. A size set by the mark is not shrunk; the clip cuts its text.
        if (t > w - 2 && t > 0) v = v * std::max(w - 2, 0.0) / t;
    }
    // Written as a negation so that NaN also ends here.
    if (!(v >= 2)) return {};
    const double line_height = 1.2 * v;

    std::string line = text;
    std::uint64_t rows = 1;
    if (mark.repeat) {
        // Each column takes the text and one space. At a width of 30 and a step of 11.34, 28 /
        // 11.34 gives two columns.
        double s = fonts::standard_font_text_width(font.widths, text + " ", v);
        auto columns = count_within(std::floor((w - 2) / std::max(s, 0.01)), budget);
        auto row_count = count_within(std::floor(h / line_height), budget);
        if (!columns || !row_count) return over_budget();
        auto copies = checked_product(text.size() + 1, *columns);
        // Tested before the line is built, so a huge rectangle cannot claim the memory. Columns
        // are at least 1, so taking off the last space cannot wrap below zero.
        if (!copies || *copies - 1 > budget) return over_budget();
        rows = *row_count;
        line.clear();
        line.reserve(*copies - 1);
        for (std::uint64_t c = 0; c < *columns; ++c) {
            if (c > 0) line += ' ';
            line += text;
        }
    }
    const std::string literal = fonts::literal_string(fonts::encode_win_ansi(line));
    // Looks ahead at the strings and their " Tj " for all rows, so that text far too long is
    // refused before any of it is written. The Tm operators are not counted here; the appends
    // below check those.
    auto all_lines = checked_product(literal.size() + 4, rows);
    if (!all_lines || *all_lines > budget) return over_budget();

    const double p = fonts::standard_font_text_width(font.widths, line, v);
    const double x = mark.align == 0   ? r.x0 + 1
                     : mark.align == 2 ? r.x1 - 1 - p
                                       : r.x0 + (w - p) / 2;
    // Centres the block of rows and steps down 0.95 of the size from its top to the first
    // baseline. With height 20 and size 12: (20 + 14.4) / 2 - 11.4 = 5.8 above the lower edge.
    double y = r.y0 + (h + static_cast<double>(rows) * line_height) / 2 - 0.95 * v;
    if (!overlay_finite({p, x, y})) return over_budget();

    // The rectangle becomes the clip path, which keeps long text from running outside it; the
    // closing Q lifts the clip again.
    auto appended = append_within_budget(
        out, budget,
        fmt::format("q {} {} {} {} re W n BT {} {} {} rg /{} {} Tf ", n(r.x0), n(r.y0), n(w), n(h),
                    n(colour[0]), n(colour[1]), n(colour[2]), font.resource, n(v)));
    for (std::uint64_t row = 0; row < rows && appended; ++row) {
        appended = append_within_budget(out, budget, fmt::format("1 0 0 1 {} {} Tm ", n(x), n(y)));
        if (appended) appended = append_within_budget(out, budget, literal);
        if (appended) appended = append_within_budget(out, budget, " Tj ");
        y -= line_height;
    }
    if (!appended) return appended;
    return append_within_budget(out, budget, "ET Q\n");
}

}  // namespace

// Content streams have no exponent notation, hence the fixed format. Trimming stops at the point,
// so 100.000 becomes 100 and not 1.
std::string format_overlay_number(double value) {
    std::string text = fmt::format("{:.3f}", value);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// All or nothing: a piece that does not fit leaves both buffer and budget as they were. The test
// comes first because the unsigned subtraction would wrap.
RedactResult<void> append_within_budget(std::string& buffer, std::uint64_t& budget,
                                        std::string_view piece) {
    if (piece.size() > budget) return over_budget();
    buffer += piece;
    budget -= piece.size();
    return {};
}

RedactResult<PageOverlay> build_page_overlay(const PageGroup& group, std::uint64_t& budget) {
    PageOverlay overlay{group.page, {}};
    for (const RedactionMark& mark : group.marks) {
        // A mark without a fill draws nothing, not even its text.
        if (!mark.fill) continue;
        const Rgb& fill = *mark.fill;
        if (!overlay_finite({fill[0], fill[1], fill[2]})) return over_budget();
        for (const cos::Rect& r : mark.rects) {
            if (!overlay_finite({r.x0, r.y0, r.x1, r.y1})) return over_budget();
        }
        if (auto filled = append_fill(overlay.bytes, budget, mark, fill); !filled) {
            return std::unexpected(filled.error());
        }
        if (mark.overlay_text.empty()) continue;
        if (mark.overlay_text.size() > budget) return over_budget();
        const Rgb& c = mark.text_color;
        // Checked only for marks with text, since size and text colour are not used otherwise.
        if (!overlay_finite({mark.font_size, c[0], c[1], c[2]})) return over_budget();
        const Rgb colour{std::clamp(c[0], 0.0, 1.0), std::clamp(c[1], 0.0, 1.0),
                         std::clamp(c[2], 0.0, 1.0)};
        for (const cos::Rect& r : mark.rects) {
            if (auto written = append_text(overlay.bytes, budget, mark, r, colour); !written) {
                return std::unexpected(written.error());
            }
        }
    }
    return overlay;
}

}  // namespace ts::redact
