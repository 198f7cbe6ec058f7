#pragma once
// The tool the pointer uses on the pages: a kind, a sub-kind (the comment
// tool, measurement kind, Fill & Sign tool, field kind, stamp or certify
// flag) and, for custom stamps, an index.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ts::ui {

enum class PageToolKind : std::uint8_t {
    Select = 0,
    Hand = 1,
    Comment = 2,
    Measure = 3,
    Crop = 4,
    EnhanceCamera = 5,
    FillSign = 6,
    FormField = 7,
    Redact = 8,
    AddText = 9,
    EditText = 10,
    Stamp = 11,
    CustomStamp = 12,
    Link = 13,
    Sign = 14,
    MarqueeZoom = 15,
    Snapshot = 16,
    ColumnSelect = 17,
    None = 255,  // no tool: Read mode drops the one in use
};

struct PageTool {
    PageToolKind kind = PageToolKind::Select;
    std::uint8_t sub = 0;
    std::uint32_t index = 0;  // custom stamps only

    friend constexpr bool operator==(const PageTool&, const PageTool&) = default;

    // The tools without a sub-kind, and the first of each family.
    static const PageTool None, Select, Hand, Comment, Crop, EnhanceCamera, FormField, Redact,
        AddText, EditText, Link, MarqueeZoom, Snapshot, ColumnSelect;
};

inline constexpr PageTool PageTool::None{PageToolKind::None};
inline constexpr PageTool PageTool::Select{PageToolKind::Select};
inline constexpr PageTool PageTool::Hand{PageToolKind::Hand};
inline constexpr PageTool PageTool::Comment{PageToolKind::Comment};
inline constexpr PageTool PageTool::Crop{PageToolKind::Crop};
inline constexpr PageTool PageTool::EnhanceCamera{PageToolKind::EnhanceCamera};
inline constexpr PageTool PageTool::FormField{PageToolKind::FormField};
inline constexpr PageTool PageTool::Redact{PageToolKind::Redact};
inline constexpr PageTool PageTool::AddText{PageToolKind::AddText};
inline constexpr PageTool PageTool::EditText{PageToolKind::EditText};
inline constexpr PageTool PageTool::Link{PageToolKind::Link};
inline constexpr PageTool PageTool::MarqueeZoom{PageToolKind::MarqueeZoom};
inline constexpr PageTool PageTool::Snapshot{PageToolKind::Snapshot};
inline constexpr PageTool PageTool::ColumnSelect{PageToolKind::ColumnSelect};

constexpr PageTool comment_page_tool(std::uint8_t comment_tool) {
    return {PageToolKind::Comment, comment_tool, 0};
}

// The standard stamps in list order, as stored.
inline constexpr std::array<std::string_view, 22> kStandardStamps = {
    "Approved",      "TSCompleted",         "Confidential",         "Draft",
    "Final",         "ForComment",          "ForPublicRelease",     "TSInformationOnly",
    "NotApproved",   "NotForPublicRelease", "TSPreliminaryResults", "TSVoid",
    "TSAccepted",    "TSInitialHere",       "TSRejected",           "TSSignHere",
    "TSWitness",     "TSDynApproved",       "TSDynConfidential",    "TSDynReceived",
    "TSDynReviewed", "TSDynRevised"};

// The index of the standard stamp whose name, without a leading "TS",
// equals `name` in any ASCII letter case ("SignHere", "approved",
// "DynApproved"); the dynamic stamps are tried first.
std::optional<std::uint8_t> find_standard_stamp(std::string_view name);

}  // namespace ts::ui
