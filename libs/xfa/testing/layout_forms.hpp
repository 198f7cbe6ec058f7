/*
 * Turns short fragments of template and data markup into the inputs of page layout, and picks the
 * placed items back out of the result. A failed parse or layout is recorded as a non-fatal test
 * failure and an empty value comes back, so the calling test runs on; layout_error differs in that
 * the message is its result. A test can also drive a LayoutState directly, from page areas built
 * in code instead of parsed ones.
 */
#pragma once
// Templates and layout states for the layout tests: XDP texts parsed by the
// real parser, and states started on hand-made page areas.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "xfa/datasets.hpp"
#include "xfa/layout_state.hpp"
#include "xfa/pagination.hpp"
#include "xfa/template_parser.hpp"

namespace ts::xfa::testing {

// Both arguments are pasted into the markup as they are, so an ampersand or angle bracket meant as
// text must arrive already escaped.
inline XfaTemplate form_of(std::string_view root_inner,
                           std::string_view root_attributes = "name=\"form1\" layout=\"tb\"") {
    auto parsed = parse_xfa_template(fmt::format(
        "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform {}>{}</subform>"
        "</template>",
        root_attributes, root_inner));
    EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error().message());
    return parsed ? std::move(*parsed) : XfaTemplate{};
}

inline XfaDataNode layout_data_of(std::string_view data_inner) {
    auto data = parse_xfa_datasets(fmt::format(
        "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>{}"
        "</xfa:data></xfa:datasets>",
        data_inner));
    EXPECT_TRUE(data);
    return data ? std::move(*data) : XfaDataNode{};
}

inline LaidOutForm laid_out(const XfaTemplate& form, const XfaDataNode* data = nullptr) {
    auto result = lay_out_xfa_pages(form, data);
    EXPECT_TRUE(result) << (result ? "" : result.error().message());
    return result ? std::move(*result) : LaidOutForm{};
}

// A layout that succeeds gives a fixed text instead of an empty one, so a test that expects an
// error shows plainly what happened.
inline std::string layout_error(const XfaTemplate& form, const XfaDataNode* data = nullptr) {
    auto result = lay_out_xfa_pages(form, data);
    return result ? std::string("(laid out)") : result.error().message();
}

// The pointers lead into the page's own items, so the page must outlive the result and its items
// must not change meanwhile.
template <class T>
std::vector<const T*> items_of(const LaidOutPage& page) {
    std::vector<const T*> out;
    for (const PageItem& item : page.items) {
        if (const auto* it = std::get_if<T>(&item)) out.push_back(it);
    }
    return out;
}

template <class T>
std::vector<const T*> items_of(const LaidOutForm& form) {
    std::vector<const T*> out;
    for (const LaidOutPage& page : form.pages) {
        for (const T* item : items_of<T>(page)) out.push_back(item);
    }
    return out;
}

// The boxes stay owned by the form's field items; these are borrowed pointers in page order.
inline std::vector<const FieldBox*> fields_of(const LaidOutForm& form) {
    std::vector<const FieldBox*> out;
    for (const auto* field : items_of<page_item::Field>(form)) out.push_back(field->box.get());
    return out;
}

// A page area of `attributes` on a Letter page with one content area.
inline std::string page_area(std::string_view attributes, std::string_view inner = "",
                             std::string_view content =
                                 "x=\"36pt\" y=\"36pt\" w=\"540pt\" "
                                 "h=\"720pt\"") {
    return fmt::format(
        "<pageArea {}><contentArea {}/><medium short=\"612pt\" long=\"792pt\"/>{}</pageArea>",
        attributes, content, inner);
}

// A draw of plain text at a fixed size.
inline std::string text_draw(std::string_view text, std::string_view attributes) {
    return fmt::format("<draw {}><value><text>{}</text></value></draw>", attributes, text);
}

// A layout state with its first page started on the given page areas.
struct StartedLayout {
    XfaTemplate form;
    std::vector<XfaPageArea> areas;
    LayoutState state;

    explicit StartedLayout(std::vector<XfaPageArea> page_areas) : areas(std::move(page_areas)) {
        // The state points at members of this same object, so an instance has to stay where it was
        // built: the state in a copy would still refer to the original's form and areas.
        state.form = &form;
        state.page_areas = &areas;
        // One zeroed counter per area, in place before the first page starts.
        state.page_area_uses.assign(areas.size(), 0);
        EXPECT_TRUE(start_page(state, 0));
    }
};

// The content area is 540 wide and starts 36 from the left. With content_y 36 and content_h 720 it
// ends at 756, which leaves 36 of the default page height of 792.
inline XfaPageArea area_with(double content_y, double content_h, double page_h = 792) {
    XfaPageArea area;
    area.height = page_h;
    area.content_areas = {XfaContentArea{36, content_y, 540, content_h}};
    return area;
}

}  // namespace ts::xfa::testing
