/*
 * Lays out an XFA template and its data into finished pages. lay_out_xfa_pages fills one
 * LayoutState with the page areas and field defaults, starts the first page, lets flow_subform
 * place the content, adds pages until the areas reach their minimum use, and then fills in the
 * page count. place_picture adds a picture to such a state. A failed step ends the layout with its
 * error.
 */
#include "xfa/pagination.hpp"

#include <algorithm>
#include <cmath>

#include "xfa/container_flow.hpp"
#include "xfa/form_pictures.hpp"

namespace ts::xfa {

namespace {

// Runs once the last page exists, as the total is unknown while text is placed. With 3 pages, "1
// of " followed by the mark becomes "1 of 3". The search resumes behind each mark, so one text may
// hold several.
void replace_page_count_marks(std::vector<LaidOutPage>& pages) {
    const std::string count = std::to_string(pages.size());
    for (LaidOutPage& page : pages) {
        for (PageItem& item : page.items) {
            auto* text = std::get_if<page_item::Text>(&item);
            if (text == nullptr || text->text.find(kPageCountMark) == std::string::npos) continue;
            std::string replaced;
            std::size_t at = 0;
            for (std::size_t mark;
                 (mark = text->text.find(kPageCountMark, at)) != std::string::npos;
                 at = mark + kPageCountMark.size()) {
                replaced.append(text->text, at, mark - at);
                replaced += count;
            }
            replaced.append(text->text, at);
            text->text = std::move(replaced);
        }
    }
}

}  // namespace

XfaPageArea default_page_area() {
    XfaPageArea area;
    // The margins leave 612 - 2 * 36 = 540 in width and 792 - 2 * 36 = 720 in height.
    area.content_areas = {XfaContentArea{36, 36, 540, 720}};
    area.width = 612;
    area.height = 792;
    return area;
}

void collect_field_defaults(const std::vector<XfaNode>& children,
                            std::unordered_map<std::string, std::optional<std::string>>& defaults,
                            std::size_t depth) {
    // Nodes nested beyond the limit are skipped without an error, which bounds the recursion.
    if (depth > kLayoutDepthLimit || children.empty()) return;
    for (const XfaNode& child : children) {
        if (const auto* subform = std::get_if<XfaSubform>(&child.record)) {
            collect_field_defaults(subform->children, defaults, depth + 1);
            if (subform->page_set) {
                for (const XfaPageArea& area : *subform->page_set) {
                    collect_field_defaults(area.children, defaults, depth + 1);
                }
            }
        } else if (const auto* area = std::get_if<XfaArea>(&child.record)) {
            collect_field_defaults(area->children, defaults, depth + 1);
        } else if (const auto* field = std::get_if<XfaField>(&child.record)) {
            // Fields without an id are left out; a repeated id keeps the value visited last.
            if (field->props.id) defaults[*field->props.id] = value_text(field->value);
        }
    }
}

LayoutResult place_picture(LayoutState& state, std::span<const std::uint8_t> bytes,
                           const void* source, std::string_view content_type, LayoutRect box) {
    const std::uint64_t size = bytes.size();
    // The sum sticks at UINT64_MAX instead of wrapping to a small number that would pass the
    // limit. A placement counts in full even when its bytes are shared below.
    state.picture_bytes =
        state.picture_bytes > UINT64_MAX - size ? UINT64_MAX : state.picture_bytes + size;
    if (state.picture_bytes > kPictureBytesLimit) {
        return std::unexpected(
            layout_message("the form's pictures are too large together to lay out"));
    }
    if (const auto pixels = picture_pixel_size(bytes);
        pixels && pixels->width != 0 && pixels->height != 0 && picture_size_is_usable(*pixels) &&
        box.w > 0 && box.h > 0) {
        // The smaller ratio fits both sides: 200 by 100 pixels in a 100 by 100 box give min(0.5,
        // 1) = 0.5, so 100 by 50. A picture whose size is unknown or unusable gets the box as it
        // is.
        double scale = box.w / pixels->width;
        if (std::isnan(scale)) scale = box.h / pixels->height;
        scale = std::min(scale, box.h / pixels->height);
        box.w = pixels->width * scale;
        box.h = std::max(pixels->height * scale, 0.0);
    }
    SharedPictureBytes shared;
    if (source != nullptr) {
        // The address is the key, so the bytes behind it must not change during the layout: later
        // placements take the copy made by the first.
        auto& kept = state.shared_pictures[source];
        if (!kept)
            kept = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        shared = kept;
    } else {
        shared = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    }
    return place_item(state, page_item::Picture{std::string(content_type), std::move(shared), box.x,
                                                box.y, box.w, box.h});
}

std::expected<LaidOutForm, XfaError> lay_out_xfa_pages(const XfaTemplate& form,
                                                       const XfaDataNode* data) {
    const XfaSubform& root = form.root;
    static const std::vector<XfaPageArea> kDefaultAreas = {default_page_area()};
    const std::vector<XfaPageArea>& areas =
        root.page_set && !root.page_set->empty() ? *root.page_set : kDefaultAreas;

    LayoutState state;
    state.form = &form;
    state.page_areas = &areas;
    state.data = data;
    state.som = SomPathResolver(root);
    state.page_area_uses.assign(areas.size(), 0);
    collect_field_defaults(root.children, state.field_defaults, 1);
    // collect_field_defaults visits only the page sets of nested subforms, so the root's own is
    // handled here.
    if (root.page_set) {
        for (const XfaPageArea& area : *root.page_set) {
            collect_field_defaults(area.children, state.field_defaults, 1);
        }
    }

    // The first page is started before the root is checked, so a root that takes no part in layout
    // still yields a page for write_xfa_layout, which needs at least one.
    if (auto started = start_page(state, choose_page_area(state)); !started) {
        return std::unexpected(started.error());
    }
    const StyleContext root_style;
    if (takes_part_in_layout(root.props)) {
        if (auto flowed = flow_subform(state, root, std::nullopt, root_style, 0, 0); !flowed) {
            return std::unexpected(flowed.error());
        }
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // With occur_min 2 and one use so far, one page is added. The loop relies on start_page
        // raising page_area_uses[i].
        while (state.page_area_uses[i] < areas[i].occur_min) {
            if (auto started = start_page(state, i); !started) {
                return std::unexpected(started.error());
            }
        }
    }
    // A spent budget refuses the whole form even when the steps above returned no error.
    if (measure_budget_spent(state)) return std::unexpected(nested_too_deeply());

    // Must follow the loop above, whose pages belong to the total.
    replace_page_count_marks(state.pages);
    return LaidOutForm{std::move(state.pages), std::move(state.warnings), state.fields_made,
                       std::move(state.text_faces)};
}

}  // namespace ts::xfa
