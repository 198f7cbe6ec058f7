/*
 * Holds the table of standard stamps and serves it by name or row number. find_stamp_kind yields
 * the row number that standard_stamp_size takes, and the preview size depends on it, so the order
 * of the rows matters.
 */
#include "annot/stamps.hpp"

#include <algorithm>

#include "fonts/standard_fonts.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::annot {
namespace {

constexpr std::array<double, 3> kGreen{0.13, 0.55, 0.13};
constexpr std::array<double, 3> kRed{0.8, 0.1, 0.1};
constexpr std::array<double, 3> kBlue{0.1, 0.3, 0.7};
constexpr std::array<double, 3> kOrange{0.85, 0.35, 0.05};

// Rows 12 to 16 are the tags and 17 to 21 the taller stamps. standard_stamp_size tests these
// ranges, not the tag flag, so moving a row means checking them too.
constexpr std::array<StandardStamp, kStandardStampCount> kStamps{{
    {"Approved", "APPROVED", kGreen, false},
    {"TSCompleted", "COMPLETED", kGreen, false},
    {"Confidential", "CONFIDENTIAL", kRed, false},
    {"Draft", "DRAFT", kBlue, false},
    {"Final", "FINAL", kGreen, false},
    {"ForComment", "FOR COMMENT", kBlue, false},
    {"ForPublicRelease", "FOR PUBLIC RELEASE", kBlue, false},
    {"TSInformationOnly", "INFORMATION ONLY", kBlue, false},
    {"NotApproved", "NOT APPROVED", kRed, false},
    {"NotForPublicRelease", "NOT FOR PUBLIC RELEASE", kRed, false},
    {"TSPreliminaryResults", "PRELIMINARY RESULTS", kBlue, false},
    {"TSVoid", "VOID", kRed, false},
    {"TSAccepted", "ACCEPTED", kGreen, true},
    {"TSInitialHere", "INITIAL HERE", kOrange, true},
    {"TSRejected", "REJECTED", kRed, true},
    {"TSSignHere", "SIGN HERE", kOrange, true},
    {"TSWitness", "WITNESS", kOrange, true},
    {"TSDynApproved", "APPROVED", kGreen, false},
    {"TSDynConfidential", "CONFIDENTIAL", kRed, false},
    {"TSDynReceived", "RECEIVED", kGreen, false},
    {"TSDynReviewed", "REVIEWED", kGreen, false},
    {"TSDynRevised", "REVISED", kBlue, false},
}};

}  // namespace

const std::array<StandardStamp, kStandardStampCount>& standard_stamps() { return kStamps; }

// The match is exact, including case.
std::size_t find_stamp_kind(std::string_view name) {
    for (std::size_t i = 0; i < kStamps.size(); ++i) {
        if (kStamps[i].name == name) return i;
    }
    return kStandardStampCount;
}

std::array<double, 2> standard_stamp_size(std::size_t stamp) {
    // A number past the end takes the last row.
    stamp = std::min(stamp, kStandardStampCount - 1);
    const auto widths = fonts::standard_font_widths(fonts::StandardFont::Helvetica);
    double sum = 0;
    for (unsigned char byte : fonts::encode_win_ansi(kStamps[stamp].label)) sum += widths[byte];
    // Label width at 16 points plus 24 around it: a sum of 5000 gives 89.6 + 24 = 113.6, or 127.6
    // for a tag.
    double width = sum * 16 / 1000 * 1.12 + 24;
    if (stamp >= 12 && stamp <= 16) width += 14;
    // A short label such as VOID comes to about 68 and is raised to 80.
    return {std::max(width, 80.0), stamp >= 17 ? 42.0 : 30.0};
}

}  // namespace ts::annot
