/*
 * Works out the natural size of template nodes at a given available width, and turns text into
 * page items. measure_node is the way in: it counts the call, checks the work budget and the
 * depth, tries the memo and otherwise runs measure_uncached. That settles the width first and then
 * the height at that width, and comes back through measure_node with depth + 1 for the children.
 * Text is measured and drawn from the same block style, paragraph format and resolver, so both
 * agree on where lines break. The memo, the call counter, the pages and the names in use live in
 * the LayoutState that the caller passes along.
 */
#include "xfa/content_measure.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "xfa/field_values.hpp"
#include "xfa/form_pictures.hpp"
#include "xfa/node_placing.hpp"

namespace ts::xfa {

namespace {

// Keeps font sizes usable for text blocks: 0 becomes 1 and 400 becomes 300.
double text_size(double size) { return std::clamp(size, 1.0, 300.0); }

double horizontal_insets(const XfaCommon& props) { return props.margin.left + props.margin.right; }
double vertical_insets(const XfaCommon& props) { return props.margin.top + props.margin.bottom; }

// Null for fields, draws and exclusion groups. A group keeps its fields in a list of XfaField, not
// XfaNode, so it can't be returned here and has to be handled apart by the callers.
const std::vector<XfaNode>* measured_children_of(NodeRef entry) {
    if (const auto* subform = entry.subform()) return &subform->children;
    if (const auto* area = entry.area()) return &area->children;
    return nullptr;
}

// The anchor is the share of the node's own width that lies left of x. With x 100, width 40 and an
// anchor of 0.5 the left edge is at 80 and the right edge at 120. A missing x counts as 0.
double measured_right_edge(const XfaCommon& props, MeasuredSize size) {
    return props.x.value_or(0) - props.anchor_x * size.w + size.w;
}
double measured_bottom_edge(const XfaCommon& props, MeasuredSize size) {
    return props.y.value_or(0) - props.anchor_y * size.h + size.h;
}

// Content width of children measured at `inner` by the layout's rule.
template <class Children>
double content_width(LayoutState& state, const Children& children, ContainerLayout layout,
                     double inner, const StyleContext& style, std::size_t depth) {
    // One pass gathers the figures for every layout rule, so each child is measured once whichever
    // rule applies below.
    double sum = 0;
    double widest = 0;
    double right = 0;
    for (const auto& child : children) {
        const XfaCommon& props = NodeRef(child).props();
        if (!takes_part_in_layout(props)) continue;
        const MeasuredSize size = measure_node(state, child, inner, style, depth + 1);
        sum += size.w;
        widest = std::max(widest, size.w);
        right = std::max(right, measured_right_edge(props, size));
    }
    switch (layout) {
        case ContainerLayout::LrTb:
        case ContainerLayout::RlTb:
        case ContainerLayout::Row:
            // Children side by side that overflow will wrap, so the container takes the full inner
            // width: 150 and 100 in 200 give 200, while 50 and 100 give 150. The 0.05 lets
            // rounding in the sum pass without counting as an overflow.
            return sum > inner + 0.05 ? inner : sum;
        case ContainerLayout::Tb:
        case ContainerLayout::Table:
            return std::min(widest, inner);
        case ContainerLayout::Position:
            break;
    }
    // Only positioned children get here. Their extent is the furthest right edge, not a sum,
    // because they may overlap or leave gaps.
    return std::min(right, inner);
}

// Largest bottom edge of positioned children, each measured at the width
// less its x.
template <class Children>
double positioned_bottom(LayoutState& state, const Children& children, double width,
                         const StyleContext& style, std::size_t depth) {
    double bottom = 0;
    for (const auto& child : children) {
        const XfaCommon& props = NodeRef(child).props();
        if (!takes_part_in_layout(props)) continue;
        // A child whose x lies beyond the right edge would get a negative width; at x 250 in a
        // width of 200 it is measured at 1 instead.
        const double available = std::max(width - props.x.value_or(0), 1.0);
        const MeasuredSize size = measure_node(state, child, available, style, depth + 1);
        bottom = std::max(bottom, measured_bottom_edge(props, size));
    }
    return bottom;
}

// Adds up the children's heights by the subform's layout. The result excludes the subform's own
// insets, which measure_uncached adds. Children that take no part in layout add nothing, and an
// empty subform with stacked children is 0 high.
double subform_content_height(LayoutState& state, const XfaSubform& subform, double inner,
                              const StyleContext& own, std::size_t depth) {
    switch (subform.layout) {
        case ContainerLayout::Position:
            return positioned_content_height(state, subform.children, inner, own, depth);
        case ContainerLayout::Tb: {
            double height = 0;
            for (const XfaNode& child : subform.children) {
                if (!takes_part_in_layout(child.props())) continue;
                const MeasuredSize size = measure_node(state, child, inner, own, depth + 1);
                // Repeated instances are taken to be equally high, so the child is measured once
                // and multiplied: 12 high with three instances adds 36. The instances are counted
                // under this subform's own path, not its parent's.
                height += size.h * static_cast<double>(instance_count(state, child, own.som_path));
            }
            return height;
        }
        case ContainerLayout::LrTb:
        case ContainerLayout::RlTb:
            return wrap_into_lines(state, subform.children, inner, own, depth, own.som_path).height;
        case ContainerLayout::Table: {
            // The columns are settled once for the whole table and handed to each row, which keeps
            // the cells of different rows aligned.
            const std::vector<double> columns = table_column_widths(subform, inner);
            double height = 0;
            for (const XfaNode& child : subform.children) {
                if (!takes_part_in_layout(child.props())) continue;
                const XfaSubform* row = NodeRef(child).subform();
                if (row != nullptr && row->layout == ContainerLayout::Row) {
                    height += row_height(state, *row, columns, inner, own, depth + 1);
                } else {
                    // Anything in a table that is not a row spans the full inner width and ignores
                    // the columns.
                    height += measure_node(state, child, inner, own, depth + 1).h;
                }
            }
            return height;
        }
        case ContainerLayout::Row:
            // A row measured on its own has no table to give it columns, so they are derived from
            // the row itself.
            return row_height(state, subform, table_column_widths(subform, inner), inner, own,
                              depth);
    }
    return 0;
}

// Data wins over the template's value, but only for a named field and only when it holds more than
// white space; blank data falls back to the template. Trimming serves the test alone, so the text
// comes back with its spaces, which count when lines are broken.
std::optional<std::string> field_text_for_measure(LayoutState& state, const XfaField& field,
                                                  const std::string& container_path) {
    if (state.data != nullptr && field.props.name) {
        auto text = state.child_data_text(container_path, *field.props.name, 0);
        if (text && !base::trim_white_space(*text).empty()) return text;
    }
    return value_text(field.value);
}

// The height of the field's content without its outer insets. The text or check box sets the base
// height, and the caption then adds to it or raises it, depending on its side.
double field_content_height(LayoutState& state, const XfaField& field, double inner,
                            const StyleContext& own, const std::string& container_path) {
    const double size = own.size;
    double u = 0;
    const CaptionMeasure caption = measure_caption(state, field, inner, own);
    if (field.ui_kind == XfaUiKind::CheckButton) {
        // The box is as large as declared, or 10, but no smaller than one line of text: font size
        // 8 gives max(10, 9.2) = 10, and 12 gives 13.8.
        u = std::max(field.check_size.value_or(10.0), 1.15 * size);
    } else {
        double v = 0;
        // Only a multi-line text field without a declared height grows with its text. The same
        // three conditions stand in measure_is_cacheable, where they mark a field as sized by its
        // data; a change here has to be made there too.
        if (field.multi_line && field.ui_kind == XfaUiKind::TextEdit && !field.props.h) {
            const auto text = field_text_for_measure(state, field, container_path);
            if (text && !text->empty()) {
                const bool beside = caption.placement == CaptionPlacement::Left ||
                                    caption.placement == CaptionPlacement::Right;
                // A caption beside the text takes width from it, one above or below does not. The
                // 4 matches the 4 added to the height further down: an inner width of 60 without
                // caption or margins leaves 56 for the lines.
                const double width = std::max(inner - (beside ? caption.extent : 0) -
                                                  field.ui_margin.left - field.ui_margin.right - 4,
                                              1.0);
                v = measure_text_height(paragraphs_from_plain_text(*text), width,
                                        paragraph_format(own), text_block_style(state, own),
                                        embedded_text_resolver(state));
            }
        }
        // An empty multi-line field still gets room for three lines: at size 10 that is 3 * 11.5 +
        // 4 = 38.5, against 15.5 for a single line. Longer text raises the height beyond that
        // minimum.
        u = std::max(v, 1.15 * size * (field.multi_line ? 3 : 1)) + 4 + field.ui_margin.top +
            field.ui_margin.bottom;
    }
    switch (caption.placement) {
        case CaptionPlacement::Top:
        case CaptionPlacement::Bottom:
            // The caption is stacked on the text, so its extent is a height here: 15.5 with a
            // reserve of 12 gives 27.5.
            u += caption.extent;
            break;
        case CaptionPlacement::Left:
        case CaptionPlacement::Right: {
            // measure_caption returns Left or Right only for a field that has a caption, so the
            // optional can be read without a test.
            const StyleContext font =
                apply_font_and_para(own, field.caption->font, field.caption->para);
            const auto paragraphs = text_paragraphs(field.caption->value);
            if (paragraphs) {
                u = std::max(
                    u, measure_text_height(*paragraphs, std::max(inner - caption.extent, 1.0),
                                           paragraph_format(font), text_block_style(state, font),
                                           embedded_text_resolver(state)));
            }
            break;
        }
        case CaptionPlacement::None:
            break;
    }
    return u;
}

// Text wraps at the inner width; a picture fills the width and keeps its proportions; other
// values, such as none at all, have no height of their own.
double draw_content_height(LayoutState& state, const XfaDraw& draw, double inner,
                           const StyleContext& own) {
    if (const auto paragraphs = text_paragraphs(draw.value)) {
        return measure_text_height(*paragraphs, inner, paragraph_format(own),
                                   text_block_style(state, own), embedded_text_resolver(state));
    }
    if (const auto* picture = std::get_if<XfaImage>(&draw.value)) {
        const auto size = picture_pixel_size(picture->data);
        // A width of 0 would divide by zero below, and oversized pictures are treated like
        // unreadable ones. The product is formed in 64 bits so that it can't wrap before it is
        // compared with the limit.
        if (size && size->width != 0 && size->width < 65'536 && size->height < 65'536 &&
            std::uint64_t{size->width} * size->height <= kPicturePixelLimit) {
            // A picture of 200 by 100 pixels at an inner width of 50 is 25 high.
            return inner * size->height / size->width;
        }
        // Without a usable pixel size the picture is given a square.
        return inner;
    }
    return 0;
}

// Fields of a group are measured without an instance count, since each stands for itself. Layouts
// other than Position and Tb all flow into wrapped lines.
double group_content_height(LayoutState& state, const XfaExclGroup& group, double inner,
                            const StyleContext& own, std::size_t depth) {
    if (group.layout == ContainerLayout::Position) {
        return positioned_bottom(state, group.fields, inner, own, depth);
    }
    if (group.layout == ContainerLayout::Tb) {
        double height = 0;
        for (const XfaField& field : group.fields) {
            if (!takes_part_in_layout(field.props)) continue;
            height += measure_node(state, field, inner, own, depth + 1).h;
        }
        return height;
    }
    std::vector<WrapItem> items;
    for (std::size_t i = 0; i < group.fields.size(); ++i) {
        if (!takes_part_in_layout(group.fields[i].props)) continue;
        const MeasuredSize size = measure_node(state, group.fields[i], inner, own, depth + 1);
        // The index is the field's place in the group, so it skips numbers where a field takes no
        // part in layout. The 1 is a single instance.
        items.push_back({i, size.w, size.h, 1});
    }
    return wrap_measured(items, inner).height;
}

// Only runs of rich text can carry an embedded reference, so plain text and pictures answer false
// at once.
bool has_embeds(const XfaValue& value) {
    const auto* rich = std::get_if<std::vector<RichParagraph>>(&value);
    if (rich == nullptr) return false;
    for (const RichParagraph& p : *rich) {
        for (const RichRun& run : p.runs) {
            if (run.embed) return true;
        }
    }
    return false;
}

// Containers are cached by the measuring rule; draws and fields whose size
// can't depend on the data or on the page reached (embedded page numbers)
// measure the same every time, so they are cached too.
bool measure_is_cacheable(NodeRef entry) {
    if (measured_children_of(entry) != nullptr) return true;
    if (const XfaDraw* draw = entry.draw()) return !has_embeds(draw->value);
    if (const XfaField* field = entry.field()) {
        const bool data_sized =
            field->multi_line && field->ui_kind == XfaUiKind::TextEdit && !field->props.h;
        // An embedded reference in the caption may resolve to the current page number, which
        // changes from page to page, so a stored size could be stale.
        return !data_sized && !(field->caption && has_embeds(field->caption->value));
    }
    // Exclusion groups end here and are measured anew on each call, though their fields can still
    // come from the memo.
    return false;
}

// Width comes before height because wrapped text and flowing children are only as high as the
// width lets them be. A declared w or h replaces the natural size, but the minimum and maximum
// apply to it all the same.
MeasuredSize measure_uncached(LayoutState& state, NodeRef entry, double available,
                              const StyleContext& style, std::size_t depth) {
    const XfaCommon& props = entry.props();
    const StyleContext own = child_style(props, style, 0);
    const double insets_w = horizontal_insets(props);

    double width = 0;
    if (props.w) {
        width = *props.w;
    } else if (entry.kind() == XfaNodeKind::Field || entry.kind() == XfaNodeKind::Draw) {
        // Fields and draws don't shrink to their text; without a declared width they take all that
        // is offered. Containers wrap closely around their children instead.
        width = available;
    } else {
        // Insets wider than the space would leave a negative width, so children are offered at
        // least 1.
        const double inner = std::max(available - insets_w, 1.0);
        double c = 0;
        if (const XfaSubform* subform = entry.subform()) {
            // Declared columns fix the table's width without measuring a child: columns of 50 and
            // 80 in 200 give 130.
            if (subform->layout == ContainerLayout::Table && !subform->column_widths.empty()) {
                double sum = 0;
                for (const double column : subform->column_widths) sum += column;
                c = std::min(sum, inner);
            } else {
                c = content_width(state, subform->children, subform->layout, inner, own, depth);
            }
        } else if (const XfaArea* area = entry.area()) {
            c = content_width(state, area->children, ContainerLayout::Position, inner, own, depth);
        } else if (const XfaExclGroup* group = entry.group()) {
            // content_width gives the same answer for all side-by-side layouts, so they are folded
            // into Row.
            const ContainerLayout layout =
                group->layout == ContainerLayout::Position || group->layout == ContainerLayout::Tb
                    ? group->layout
                    : ContainerLayout::Row;
            c = content_width(state, group->fields, layout, inner, own, depth);
        }
        // The insets taken off for the children are put back, and the container never asks for
        // more than it was offered.
        width = std::min(c + insets_w, available);
    }
    // The maximum is applied last and wins a conflict: a minimum of 80 with a maximum of 50 gives
    // 50. A maximum of 0 means no limit.
    if (props.min_w) width = std::max(width, *props.min_w);
    if (props.max_w && *props.max_w > 0) width = std::min(width, *props.max_w);
    width = std::max(width, 0.0);

    double height = 0;
    if (props.h) {
        height = *props.h;
    } else {
        // Starts from the final width, after the limits, so the height belongs to the width that
        // is returned. Using the available width here would count too few lines for a narrowed
        // node.
        const double inner = std::max(width - insets_w, 1.0);
        double content = 0;
        switch (entry.kind()) {
            case XfaNodeKind::Subform:
                content = subform_content_height(state, *entry.subform(), inner, own, depth);
                break;
            case XfaNodeKind::Area:
                content = positioned_bottom(state, entry.area()->children, inner, own, depth);
                break;
            case XfaNodeKind::Field:
                // The field gets its parent's path, not its own, because its data is looked up by
                // name within the container.
                content = field_content_height(state, *entry.field(), inner, own, style.som_path);
                break;
            case XfaNodeKind::Draw:
                content = draw_content_height(state, *entry.draw(), inner, own);
                break;
            case XfaNodeKind::ExclGroup:
                content = group_content_height(state, *entry.group(), inner, own, depth);
                break;
        }
        height = content + vertical_insets(props);
    }
    // These also act on a declared height: h 30 with a minimum of 40 gives 40.
    if (props.min_h) height = std::max(height, *props.min_h);
    if (props.max_h && *props.max_h > 0) height = std::min(height, *props.max_h);
    return {width, std::max(height, 0.0)};
}

}  // namespace

// The only way to measure a child, so that each visit is counted and depth-checked. Callers going
// down a level must pass depth + 1, or the depth limit loses its hold on the recursion.
MeasuredSize measure_node(LayoutState& state, NodeRef entry, double available,
                          const StyleContext& style, std::size_t depth) {
    // Hits in the memo count too. The counter stops at its largest value, because wrapping to 0
    // would open the budget again.
    if (state.measure_calls < UINT64_MAX) ++state.measure_calls;
    const XfaCommon& props = entry.props();
    // Past either limit the children are not visited and only declared sizes are used, which ends
    // the recursion. A subform with w 70 and no h measures 70 by 0, and limits such as min_h are
    // not applied.
    if (measure_budget_spent(state) || depth > kLayoutDepthLimit) {
        return {props.w.value_or(available), props.h.value_or(0)};
    }
    // A width that is not finite never equals a stored key; it is not kept.
    const bool cached = measure_is_cacheable(entry) && std::isfinite(available);
    if (!cached) return measure_uncached(state, entry, available, style, depth);
    // Depth belongs to the key because the depth limit can cut off descendants at one level and
    // not at another, so the same node may differ in size.
    const LayoutState::MeasureKey key{entry.identity(), available, depth};
    if (const auto found = state.measure_memo.find(key); found != state.measure_memo.end()) {
        // One key can hold several sizes, one for each inherited look, and the list is searched in
        // order.
        for (const auto& [look, size] : found->second) {
            if (look.same_look(style)) return size;
        }
    }
    // Measuring the children may add to the memo, so the key is looked up afresh when storing and
    // the earlier search result is not reused.
    const MeasuredSize size = measure_uncached(state, entry, available, style, depth);
    StyleContext look = style;
    // The size is shared between places in the tree, so the path is dropped from the stored look.
    look.som_path.clear();
    state.measure_memo[key].emplace_back(std::move(look), size);
    return size;
}

// Returns the side the caption stands on and how much room it takes there: a height for Top and
// Bottom, a width for Left and Right. Placement None means the field lays out as if it had no
// caption.
CaptionMeasure measure_caption(LayoutState& state, const XfaField& field, double width,
                               const StyleContext& style) {
    if (!field.caption || field.ui_kind == XfaUiKind::Button) return {};
    const XfaCaption& caption = *field.caption;
    // Only hidden and inactive captions give up their room; an invisible one still gets its
    // extent.
    if (caption.presence == XfaPresence::Hidden || caption.presence == XfaPresence::Inactive) {
        return {};
    }
    const auto paragraphs = text_paragraphs(caption.value);
    bool has_text = false;
    if (const auto* plain = std::get_if<std::string>(&caption.value)) {
        has_text = !base::trim_white_space(*plain).empty();
    } else if (const auto* rich = std::get_if<std::vector<RichParagraph>>(&caption.value)) {
        for (const RichParagraph& p : *rich) {
            for (const RichRun& run : p.runs) {
                // An embedded reference counts as text without being resolved, even if it turns
                // out to be empty.
                has_text = has_text || run.embed || !base::trim_white_space(run.text).empty();
            }
        }
    }
    // A reserve holds its room even when the caption is blank; without one, a blank caption takes
    // none.
    if (!caption.reserve && !has_text) return {};
    CaptionMeasure out;
    switch (caption.placement) {
        case XfaCaptionPlacement::Left:
        case XfaCaptionPlacement::Inline:
            out.placement = CaptionPlacement::Left;
            break;
        case XfaCaptionPlacement::Right:
            out.placement = CaptionPlacement::Right;
            break;
        case XfaCaptionPlacement::Top:
            out.placement = CaptionPlacement::Top;
            break;
        case XfaCaptionPlacement::Bottom:
            out.placement = CaptionPlacement::Bottom;
            break;
    }
    // The reserve is used as declared, without measuring the text. A reserve of 0 is a real value
    // here, not a missing one.
    if (caption.reserve) {
        out.extent = *caption.reserve;
        return out;
    }
    const StyleContext font = apply_font_and_para(style, caption.font, caption.para);
    if (out.placement == CaptionPlacement::Top || out.placement == CaptionPlacement::Bottom) {
        out.extent = paragraphs ? measure_text_height(*paragraphs, width, paragraph_format(font),
                                                      text_block_style(state, font),
                                                      embedded_text_resolver(state))
                                : 0;
        return out;
    }
    const TextBlockStyle block = text_block_style(state, font);
    const double text_width = drawn_text_width(block, block.bold, block.italic,
                                               value_text(caption.value).value_or(""), block.size);
    // Beside the field the caption is measured as one line plus 2, and may take at most 60 percent
    // of the width. In Courier 10 "Name" is 4 * 6 + 2 = 26; a caption of 21 letters would need 128
    // but gets 60 of 100.
    out.extent = std::min(text_width + 2, 0.6 * width);
    return out;
}

// Gives callers outside a plain function for node lists; the template behind it stays private and
// also serves the fields of groups.
double positioned_content_height(LayoutState& state, const std::vector<XfaNode>& children,
                                 double width, const StyleContext& style, std::size_t depth) {
    return positioned_bottom(state, children, width, style, depth);
}

LinePlacements line_placements(LayoutState& state, const std::vector<XfaNode>& children,
                               double width, const StyleContext& style, std::size_t depth) {
    return wrap_into_lines(state, children, width, style, depth, std::string());
}

// The faces are borrowed from the state, so a block must not outlive them. The size is clamped
// here, which covers the text that is measured or placed through this block.
TextBlockStyle text_block_style(const LayoutState& state, const StyleContext& style) {
    TextBlockStyle block;
    block.faces = state.text_faces.get();
    block.size = text_size(style.size);
    block.colour = style.colour;
    block.family = standard_family_for_typeface(style.typeface);
    block.typeface = style.typeface;
    block.bold = style.bold;
    block.italic = style.italic;
    block.underline = style.underline;
    return block;
}

ParagraphFormat paragraph_format(const StyleContext& style) {
    ParagraphFormat format;
    format.line_height = style.line_height;
    format.margin_left = style.margin_left;
    format.margin_right = style.margin_right;
    format.space_above = style.space_above;
    format.space_below = style.space_below;
    format.text_indent = style.text_indent;
    format.v_align = style.v_align;
    format.h_align = style.h_align;
    return format;
}

// An empty string still yields a result, so callers treat it as text; nullopt tells them to look
// for a picture or nothing.
std::optional<std::vector<RichParagraph>> text_paragraphs(const XfaValue& value) {
    if (const auto* plain = std::get_if<std::string>(&value)) {
        return paragraphs_from_plain_text(*plain);
    }
    if (const auto* rich = std::get_if<std::vector<RichParagraph>>(&value)) return *rich;
    return std::nullopt;
}

// Places a draw's text in its box, shrinking it if it is too high. Content that is not text places
// nothing and counts as success.
LayoutResult place_draw_text(LayoutState& state, const XfaValue& content, LayoutRect box,
                             const StyleContext& style, const ParagraphFormat& format) {
    const auto paragraphs = text_paragraphs(content);
    if (!paragraphs) return {};
    const TextBlockStyle block = text_block_style(state, style);
    const EmbedResolver resolve = embedded_text_resolver(state);
    // The unshrunk layout is kept when it fits, so the text is laid out once.
    TextBlockLayout layout = lay_out_text_block(
        *paragraphs, TextBox{box.x, box.y, box.w, std::max(box.h, 0.0)}, format, block, resolve);
    double g = 1;
    // Boxes lower than 4 are left alone, and an overrun of up to 1 is tolerated, so rounding
    // doesn't shrink text that fits.
    if (box.h >= 4 && layout.height > box.h + 1) {
        // Stands if no factor below fits; the text is then drawn at 0.7 and may still run out of
        // the box.
        g = 0.7;
        for (const double factor : {0.95, 0.9, 0.85, 0.8, 0.75}) {
            // Shrinking text by a factor is the same as laying it out at full size in a box
            // enlarged by 1 / factor. Two words needing 66 in a box of 60 by 20 take two lines, 23
            // high, at 60 / 0.95 = 63.2, over the 22.05 allowed; at 60 / 0.9 = 66.7 they fit on
            // one, so 0.9 is taken.
            if (measure_text_height(*paragraphs, box.w / factor, format, block, resolve) <=
                box.h / factor + 1) {
                g = factor;
                break;
            }
        }
        layout = lay_out_text_block(*paragraphs,
                                    TextBox{box.x, box.y, box.w / g, std::max(box.h / g, 0.0)},
                                    format, block, resolve);
    }
    if (g < 1) {
        // Brings the enlarged layout back to the real box, with the box's top left corner as the
        // fixed point. At 0.9 a run 10 to the right of the corner lands 9 to the right, and size
        // 10 becomes 9.
        for (PlacedRun& run : layout.runs) {
            run.x = box.x + (run.x - box.x) * g;
            run.y = box.y + (run.y - box.y) * g;
            run.size *= g;
        }
    }
    return place_text_lines(state, layout.runs);
}

// Turns runs into page items in order, each underline before its text. The first item refused ends
// the loop with its error, and items already placed stay on the page.
LayoutResult place_text_lines(LayoutState& state, const std::vector<PlacedRun>& runs) {
    for (const PlacedRun& run : runs) {
        if (run.underline) {
            TextBlockStyle drawn;
            drawn.family = run.family;
            drawn.typeface = run.typeface;
            drawn.faces = state.text_faces.get();
            const double width = drawn_text_width(drawn, run.bold, run.italic, run.text, run.size);
            // The line sits a tenth of the size below the run's y and is at least 0.3 thick: size
            // 10 gives 0.6, while below size 5 the minimum holds.
            const double y = run.y + 0.1 * run.size;
            auto placed = place_item(
                state, page_item::Line{run.x, y, run.x + width, y, std::max(0.06 * run.size, 0.3),
                                       run.colour, false});
            if (!placed) return placed;
        }
        // A blank run needs no text item, but its underline has been drawn above, so underlined
        // spaces still show.
        if (!base::trim_white_space(run.text).empty()) {
            auto placed = place_item(
                state, page_item::Text{run.text, run.size, run.colour, run.family, run.bold,
                                       run.italic, run.x, run.y, run.typeface});
            if (!placed) return placed;
        }
    }
    return {};
}

// Page number fields are searched first, so their ids hide a field default of the same name. A
// name that is unknown, or whose default has no value, resolves to an empty string.
std::string resolve_embedded_text(const LayoutState& state, std::string_view name) {
    if (state.form != nullptr) {
        for (const PageNumberField& field : state.form->page_number_fields) {
            if (field.id != name) continue;
            // The total isn't settled while pages are still being added, so a mark is put in the
            // text instead of a number.
            if (field.kind == PageNumberKind::PageCount) return std::string(kPageCountMark);
            // The number of pages started so far is the number of the current page.
            return std::to_string(state.pages.size());
        }
    }
    const auto found = state.field_defaults.find(std::string(name));
    if (found != state.field_defaults.end() && found->second) return *found->second;
    return {};
}

// Captures the state by reference, so the resolver must not outlive it. It reads the page count
// when called, not when made, and the same text can resolve differently on a later page.
EmbedResolver embedded_text_resolver(const LayoutState& state) {
    return [&state](std::string_view name) { return resolve_embedded_text(state, name); };
}

// Gives a name no earlier call on the same state has returned. The counts and the names handed out
// both live in the state, so a fresh state starts over.
std::string unique_field_name(LayoutState& state, std::string_view name) {
    std::string cleaned;
    std::size_t at = 0;
    while (at < name.size()) {
        const std::size_t start = at;
        // Moves `at` past the character, which is what drives the loop; `start` keeps where its
        // bytes began so that they can be copied unchanged.
        const char32_t c = base::next_code_point(name, at);
        // Control characters are dropped, not replaced: "x", code 1, "y" becomes "xy".
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
        if (c == U'.') {
            cleaned += '_';
        } else {
            cleaned.append(name, start, at - start);
        }
    }
    std::string base_name(base::trim_white_space(cleaned));
    // A name that is blank after cleaning still needs something to number.
    if (base_name.empty()) base_name = "field";
    // A later field may itself be named like an earlier numbered use, so
    // numbers already handed out are skipped.
    std::string candidate;
    // Each failed try raises the count, so the loop moves on to a new number and ends. After "Sum"
    // and a field really named "Sum_2", the next "Sum" tries use 2, finds it taken and gets
    // "Sum_3".
    do {
        const std::uint64_t use = ++state.name_uses[base_name];
        candidate = use == 1 ? base_name : base_name + "_" + std::to_string(use);
    } while (!state.names_taken.insert(candidate).second);
    return candidate;
}

}  // namespace ts::xfa
