#pragma once
// The running state of one XFA pagination, shared by every layout step:
// the pages made so far, the flow position, the counters that bound the
// work on any template, and the page and warning operations of the flow.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "xfa/datasets.hpp"
#include "xfa/layout_model.hpp"
#include "xfa/layout_style.hpp"
#include "xfa/som_path.hpp"
#include "xfa/template_model.hpp"
#include "xfa/text_faces.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

using LayoutResult = std::expected<void, XfaError>;

inline constexpr std::uint64_t kLayoutWorkLimit = 2'000'000;
inline constexpr std::uint64_t kPlacedItemLimit = 400'000;
inline constexpr std::size_t kLayoutPageLimit = 500;
inline constexpr std::uint64_t kInstanceLimit = 50;
inline constexpr std::size_t kLayoutWarningLimit = 100;
inline constexpr std::size_t kLayoutDepthLimit = 64;
inline constexpr std::uint64_t kPictureBytesLimit = 268'435'456;

// One template node of any kind, by reference; the root subform and the
// fields of exclusion groups are not held in an XfaNode, so the layout
// addresses every node this way.
class NodeRef {
  public:
    NodeRef(const XfaNode& node);
    NodeRef(const XfaSubform& subform) : kind_(XfaNodeKind::Subform), record_(&subform) {}
    NodeRef(const XfaField& field) : kind_(XfaNodeKind::Field), record_(&field) {}

    XfaNodeKind kind() const { return kind_; }
    const XfaCommon& props() const;
    const void* identity() const { return record_; }
    const XfaSubform* subform() const;
    const XfaArea* area() const;
    const XfaField* field() const;
    const XfaDraw* draw() const;
    const XfaExclGroup* group() const;

  private:
    XfaNodeKind kind_;
    const void* record_;
};

bool takes_part_in_layout(const XfaCommon& props);  // visible or invisible

struct LayoutRect {
    double x = 0, y = 0, w = 0, h = 0;
};

struct KeepSpan {
    std::size_t first = 0;  // items [first, end) of the last page
    std::size_t end = 0;
    double top = 0;
    double bottom = 0;
};

enum class AreaState : std::uint8_t { Fresh, Used, NoPage };

struct MeasuredSize {
    double w = 0;
    double h = 0;
};

struct LayoutState {
    const XfaTemplate* form = nullptr;
    const std::vector<XfaPageArea>* page_areas = nullptr;
    const XfaDataNode* data = nullptr;
    std::unordered_map<std::string, std::optional<std::string>> field_defaults;
    // The faces text is measured with; the pages draw with the same ones.
    std::shared_ptr<TextFaces> text_faces = std::make_shared<TextFaces>();

    std::vector<std::uint64_t> page_area_uses;
    std::vector<LaidOutPage> pages;
    std::vector<std::string> warnings;
    std::unordered_set<std::string> seen_warnings;
    std::vector<KeepSpan> spans;

    std::size_t page_area = 0;
    std::size_t content_area = 0;
    LayoutRect content;
    double cursor = 0;
    AreaState area_state = AreaState::NoPage;

    std::uint64_t fields_made = 0;
    std::uint64_t items_placed = 0;
    std::uint64_t picture_bytes = 0;
    std::uint64_t measure_calls = 0;
    // Flow, placement and row calls: nested repeating containers without
    // content place and measure nothing, so they are counted on their own.
    std::uint64_t container_calls = 0;

    // Widget names handed out, and how often each base name was asked for.
    std::unordered_map<std::string, std::uint64_t> name_uses;
    std::unordered_set<std::string> names_taken;

    struct MeasureKey {
        const void* node;
        double available;
        std::size_t depth;
        friend bool operator==(const MeasureKey&, const MeasureKey&) = default;
    };
    struct MeasureKeyHash {
        std::size_t operator()(const MeasureKey& k) const;
    };
    std::unordered_map<MeasureKey, std::vector<std::pair<StyleContext, MeasuredSize>>,
                       MeasureKeyHash>
        measure_memo;

    // Template pictures placed more than once share one copy of their bytes.
    std::unordered_map<const void*, SharedPictureBytes> shared_pictures;

    SomPathResolver som;
    DataPathIndex data_index;

    bool has_page() const { return !pages.empty(); }
    // The data text that the SOM path of a container's child (the
    // container's path, then name[index]) binds to, if the form has data
    // there. Each container's path is resolved once.
    std::optional<std::string> child_data_text(const std::string& container_path,
                                               std::string_view name, std::uint64_t index);
    std::optional<std::string> data_text(const std::string& som_path);
    // Data nodes named `name` under the node the SOM path binds to.
    std::uint64_t data_count(const std::string& som_path, std::string_view name);
    std::unordered_map<std::string, SomPathResolver::Resolution> resolved_paths;
};

XfaError layout_message(std::string text);
XfaError nested_too_deeply();
bool measure_budget_spent(const LayoutState& state);
// Counts one flow, placement or row call; fails once the budget is spent.
LayoutResult count_container_call(LayoutState& state);

void add_layout_warning(LayoutState& state, std::string text);
LayoutResult place_item(LayoutState& state, PageItem item);
void record_page_span(LayoutState& state, std::size_t start_count, double y, double h);

std::size_t choose_page_area(const LayoutState& state);
LayoutResult start_page(LayoutState& state, std::size_t page_area);
LayoutResult next_content_area(LayoutState& state);
LayoutResult break_to_new_page(LayoutState& state);

// How many instances of a subform are laid out: the data's count, else its
// initial count, held within its min and max and at most 50. Nothing else
// counts 1.
std::uint64_t instance_count(LayoutState& state, NodeRef entry, const std::string& som_path);
void warn_rows_cut(LayoutState& state, const XfaSubform& subform, const std::string& som_path,
                   std::uint64_t shown);

}  // namespace ts::xfa
