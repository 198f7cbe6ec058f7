/*
 * Builds an XfaTemplate from XDP text. parse_xfa_template isolates the template packet, refuses
 * text nested too deep before parsing it, finds the template element and lets TemplateReader
 * descend from the root subform, where parse_container and parse_subform call each other down to a
 * fixed depth. Saved state from the form packet is then laid over the finished tree, and a last
 * walk lists the fields whose scripts ask for page numbers. A template that cannot be read gives
 * an error, while a form packet that cannot be read is skipped.
 */
#include "xfa/template_parser.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "base/white_space.hpp"
#include "xfa/template_field.hpp"
#include "xfa/template_reading.hpp"
#include "xfa/template_style.hpp"
#include "xfa/template_value.hpp"
#include "xfa/xdp_packets.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {

namespace {

// Limits raw XML nesting, for the template and the form packet alike; the next constant limits
// nesting of containers in the model.
constexpr std::size_t kMaxTemplateXmlDepth = 1024;
// Shared by the recursive walks here: parsing, merging the form packet and collecting page number
// fields.
constexpr std::size_t kMaxTemplateDepth = 64;
constexpr std::uint64_t kMaxOccur = 1000;
constexpr std::size_t kMaxColumnWidths = 256;

XfaError unreadable(std::string reason) {
    return XfaError(XfaError::TemplateUnreadable{std::move(reason)});
}

bool is_container_name(std::string_view name) {
    return name == "area" || name == "draw" || name == "field" || name == "subform" ||
           name == "exclGroup" || name == "subformSet";
}

ContainerLayout read_layout(XmlNode element) {
    const std::string_view value = trimmed(attribute_value(element, "layout").value_or(""));
    if (value == "tb") return ContainerLayout::Tb;
    if (value == "lr-tb") return ContainerLayout::LrTb;
    if (value == "rl-tb") return ContainerLayout::RlTb;
    if (value == "table") return ContainerLayout::Table;
    if (value == "row") return ContainerLayout::Row;
    return ContainerLayout::Position;
}

// None stands for both a missing attribute and one that does not parse, so callers treat the two
// alike.
std::optional<std::int64_t> occur_attribute(XmlNode occur, std::string_view name) {
    const std::optional<std::string_view> value = attribute_value(occur, name);
    return value ? parse_integer(trimmed(*value)) : std::nullopt;
}

struct Occurrence {
    std::uint64_t min;
    // None means unbounded.
    std::optional<std::uint64_t> max;
};

// min and max by the subform rules; the caller adds initial.
Occurrence read_occur_bounds(XmlNode occur) {
    Occurrence read;
    const std::optional<std::int64_t> min = occur_attribute(occur, "min");
    // Clamped while still signed, so a negative min becomes 0 and not a huge unsigned number. A
    // min of 5000 becomes 1000, and a missing one becomes 1.
    read.min = min ? static_cast<std::uint64_t>(std::clamp<std::int64_t>(*min, 0, kMaxOccur)) : 1;
    const std::optional<std::int64_t> max = occur_attribute(occur, "max");
    // A negative max means no upper bound.
    if (max && *max < 0) {
        read.max = std::nullopt;
    } else if (max) {
        // Max is raised to min when it is lower: min 3 with max 2 gives 3 to 3.
        read.max = std::max(std::min<std::uint64_t>(*max, kMaxOccur), read.min);
    } else {
        // Without a max, one instance stays possible even when min is 0; min 0 gives 0 to 1, and
        // min 4 gives 4 to 4.
        read.max = std::max<std::uint64_t>(read.min, 1);
    }
    return read;
}

bool has_page_break(XmlNode element, std::string_view child_name) {
    for (XmlNode child : children_of(element)) {
        if (!child.is_element() || child.local_name() != child_name) continue;
        const std::optional<std::string_view> target = attribute_value(child, "targetType");
        // A break without a target counts as a page break; a target other than these two does not,
        // and the search goes on to the next child.
        if (!target || *target == "contentArea" || *target == "pageArea") return true;
    }
    return false;
}

// Recursive reader for containers and page sets. It keeps a reference to the caller's warnings, so
// that vector must outlive it.
class TemplateReader {
  public:
    explicit TemplateReader(std::vector<std::string>& warnings) : warnings_(warnings) {}

    // Does not check `depth` itself: parse_container has done so for nested subforms, and the root
    // starts at 0.
    XfaSubform parse_subform(XmlNode element, std::size_t depth) {
        XfaSubform read;
        read.props = read_xfa_common(element);
        // Counts first so that the vector is allocated once. The count is an upper limit, since
        // containers past the depth limit are left out.
        std::size_t containers = 0;
        for (XmlNode child : children_of(element)) {
            containers += child.is_element() && is_container_name(child.local_name());
        }
        read.children.reserve(containers);
        for (XmlNode child : children_of(element)) {
            if (!child.is_element()) continue;
            if (child.local_name() == "pageSet") {
                // Assigned, not appended: when a subform has several `pageSet` children, the last
                // one stays.
                read.page_set = parse_page_set(child, depth + 1);
            } else if (std::optional<XfaNode> node = parse_container(child, depth + 1)) {
                read.children.push_back(std::move(*node));
            }
        }
        if (std::optional<std::string_view> widths = attribute_value(element, "columnWidths")) {
            for (std::string_view piece : base::split_white_space(*widths)) {
                // Counts widths that parsed; a piece that is no measurement is skipped and takes
                // no place in the list.
                if (read.column_widths.size() == kMaxColumnWidths) break;
                if (std::optional<double> width = parse_measurement(piece))
                    read.column_widths.push_back(*width);
            }
        }
        read.layout = read_layout(element);
        read.events = read_xfa_events(element);
        // Without an `occur` element the struct defaults stand: min, max and initial are 1.
        if (const XmlNode occur = child_element(element, "occur")) {
            const Occurrence bounds = read_occur_bounds(occur);
            read.occur_min = bounds.min;
            read.occur_max = bounds.max;
            const std::optional<std::int64_t> initial = occur_attribute(occur, "initial");
            // Initial is held between the bounds just read and falls back to min. With min 2 and
            // max 4, an initial of 1 gives 2, an initial of 9 gives 4 and a missing one gives 2.
            read.occur_initial =
                initial ? std::max<std::uint64_t>(std::clamp<std::int64_t>(*initial, 0, kMaxOccur),
                                                  bounds.min)
                        : bounds.min;
            if (bounds.max) read.occur_initial = std::min(read.occur_initial, *bounds.max);
        }
        read.break_before = has_page_break(element, "breakBefore");
        // The `break` element is consulted when no `breakBefore` asked for a page break. Here the
        // value has to be named: a missing `before` is no break, unlike a missing targetType
        // above.
        if (!read.break_before) {
            const std::optional<std::string_view> before =
                attribute_value(child_element(element, "break"), "before");
            read.break_before = before == "contentArea" || before == "pageArea";
        }
        read.break_after = has_page_break(element, "breakAfter");
        if (std::optional<std::string_view> leader =
                attribute_value(child_element(element, "overflow"), "leader")) {
            read.overflow_leader = std::string(*leader);
        }
        return read;
    }

    std::optional<XfaNode> parse_container(XmlNode element, std::size_t depth) {
        // Depth 64 is still read; a container at 65 is dropped with its whole content and without
        // a warning.
        if (depth > kMaxTemplateDepth) return std::nullopt;
        const std::string_view name = element.local_name();
        if (name == "subform") return XfaNode{parse_subform(element, depth)};
        if (name == "subformSet") {
            XfaSubform set = parse_subform(element, depth);
            // A subformSet is kept as a subform, but flows top to bottom whatever its layout
            // attribute says.
            set.layout = ContainerLayout::Tb;
            return XfaNode{std::move(set)};
        }
        if (name == "area") {
            XfaArea area;
            area.props = read_xfa_common(element);
            area.children = containers(element, depth + 1);
            return XfaNode{std::move(area)};
        }
        if (name == "draw") {
            return XfaNode{XfaDraw{read_xfa_common(element),
                                   read_xfa_value(child_element(element, "value"), warnings_)}};
        }
        if (name == "field") return XfaNode{read_xfa_field(element, warnings_)};
        if (name == "exclGroup") {
            XfaExclGroup group;
            group.props = read_xfa_common(element);
            group.layout = read_layout(element);
            // Direct `field` children are the members; other containers inside the group are not
            // kept.
            for (XmlNode child : children_of(element)) {
                if (child.is_element() && child.local_name() == "field") {
                    group.fields.push_back(read_xfa_field(child, warnings_));
                }
            }
            group.events = read_xfa_events(element);
            const XmlNode tip = child_element(child_element(element, "assist"), "toolTip");
            if (tip) {
                const std::string text = element_text(tip);
                if (!trimmed(text).empty()) group.tooltip = std::string(trimmed(text));
            }
            return XfaNode{std::move(group)};
        }
        // Elements that are no container, such as `occur` or `contentArea`, end here, so callers
        // can pass each child element without filtering by name.
        return std::nullopt;
    }

    // Flattens nested page sets into one list. Direct page areas come first and nested ones
    // follow, even if the nested set stands earlier: area A, a set holding B, then area C gives A,
    // C, B.
    std::vector<XfaPageArea> parse_page_set(XmlNode element, std::size_t depth) {
        std::vector<XfaPageArea> areas;
        for (XmlNode child : children_of(element)) {
            if (child.is_element() && child.local_name() == "pageArea")
                areas.push_back(page_area(child, depth));
        }
        for (XmlNode child : children_of(element)) {
            // Stops the recursion through nested sets, which does not pass through
            // parse_container's depth check.
            if (!child.is_element() || child.local_name() != "pageSet" ||
                depth >= kMaxTemplateDepth)
                continue;
            std::vector<XfaPageArea> nested = parse_page_set(child, depth + 1);
            std::ranges::move(nested, std::back_inserter(areas));
        }
        return areas;
    }

  private:
    std::vector<XfaNode> containers(XmlNode element, std::size_t depth) {
        std::vector<XfaNode> nodes;
        for (XmlNode child : children_of(element)) {
            if (!child.is_element()) continue;
            if (std::optional<XfaNode> node = parse_container(child, depth))
                nodes.push_back(std::move(*node));
        }
        return nodes;
    }

    XfaPageArea page_area(XmlNode element, std::size_t depth) {
        XfaPageArea area;
        if (const XmlNode medium = child_element(element, "medium")) {
            // The paper size is held to at least 1 point; the content area clamps below rely on
            // that.
            const double short_side =
                std::clamp(measurement_attribute(medium, "short").value_or(612), 1.0, 14400.0);
            const double long_side =
                std::clamp(measurement_attribute(medium, "long").value_or(792), 1.0, 14400.0);
            const bool landscape = attribute_value(medium, "orientation") == "landscape";
            // Orientation decides which side becomes the width: 612 by 792 turns into 792 by 612
            // in landscape. Without a `medium` the struct's defaults remain.
            area.width = landscape ? long_side : short_side;
            area.height = landscape ? short_side : long_side;
        }
        for (XmlNode child : children_of(element)) {
            if (!child.is_element() || child.local_name() != "contentArea") continue;
            XfaContentArea content;
            content.x = measurement_attribute(child, "x").value_or(0);
            content.y = measurement_attribute(child, "y").value_or(0);
            // std::clamp needs its lower bound not to exceed the upper one, which holds because
            // the page sides are at least 1. A missing size takes the whole page side.
            content.w =
                std::clamp(measurement_attribute(child, "w").value_or(area.width), 1.0, area.width);
            content.h = std::clamp(measurement_attribute(child, "h").value_or(area.height), 1.0,
                                   area.height);
            area.content_areas.push_back(content);
        }
        // Keeps the promise that a page area has at least one content area, here the full page.
        if (area.content_areas.empty())
            area.content_areas.push_back({0, 0, area.width, area.height});
        area.children = containers(element, depth + 1);
        // Without `occur` a page area may be used from zero times up to no limit. With the element
        // present the subform rules apply, so an empty `occur` gives exactly 1 to 1.
        area.occur_min = 0;
        area.occur_max = std::nullopt;
        if (const XmlNode occur = child_element(element, "occur")) {
            const Occurrence bounds = read_occur_bounds(occur);
            area.occur_min = bounds.min;
            area.occur_max = bounds.max;
        }
        if (std::optional<std::string_view> name = attribute_value(element, "name"))
            area.name = std::string(*name);
        return area;
    }

    std::vector<std::string>& warnings_;
};

// Accepts a `template` element by its namespace or, when that does not match, by a direct
// `subform` child.
bool is_template_element(XmlNode element) {
    return element.is_element() && element.local_name() == "template" &&
           (element.namespace_uri().find("xfa-template") != std::string_view::npos ||
            child_element(element, "subform"));
}

// The first element at or below `from` (document order) that `test` accepts.
template <typename Test>
XmlNode first_in_subtree(XmlNode from, Test test) {
    // The walk is a loop in document order, bounded by the node that follows the subtree. When the
    // subtree runs to the end of the document there is no such node, and the null test ends the
    // loop.
    const XmlNode end = from.after_subtree();
    for (XmlNode node = from; node && node != end; node = node.next_in_document()) {
        if (node.is_element() && test(node)) return node;
    }
    return {};
}

XfaPresence form_presence(std::string_view value) {
    value = trimmed(value);
    if (value == "invisible") return XfaPresence::Invisible;
    if (value == "hidden") return XfaPresence::Hidden;
    if (value == "inactive") return XfaPresence::Inactive;
    // Unknown text counts as visible, so a presence attribute with such a value overrides a hidden
    // template node.
    return XfaPresence::Visible;
}

std::vector<XfaNode>* children_of_node(XfaNode& node) {
    if (auto* subform = std::get_if<XfaSubform>(&node.record)) return &subform->children;
    if (auto* area = std::get_if<XfaArea>(&node.record)) return &area->children;
    // Fields, draws and exclusion groups have no child node list; an exclusion group's fields are
    // held apart from it as plain records.
    return nullptr;
}

void merge_field_state(XfaField& field, XmlNode form_element) {
    const std::optional<std::string_view> access = attribute_value(form_element, "access");
    // A missing or unknown keyword leaves the template's access unchanged, which is why "open"
    // needs its own test.
    if (access == "open") field.access = XfaAccess::Open;
    if (access == "readOnly") field.access = XfaAccess::ReadOnly;
    if (access == "protected") field.access = XfaAccess::Protected;
    if (access == "nonInteractive") field.access = XfaAccess::NonInteractive;
    const XmlNode text =
        child_element(child_element(child_element(form_element, "caption"), "value"), "text");
    const XmlNode first = text ? text.first_child() : XmlNode{};
    // Replaces the whole value, so a rich text caption becomes plain text. A field without a
    // caption in the template does not gain one.
    if (first.is_text() && field.caption) field.caption->value = std::string(first.text());
}

// Lays the form packet's saved presence, access and captions over the
// template nodes, matching the n-th form element of a name to the n-th
// template node of that name.
void merge_form_packet(std::vector<XfaNode>& nodes, XmlNode form_element, std::size_t depth) {
    if (depth > kMaxTemplateDepth) return;
    // The keys are views into the names held by `nodes`, so the vector must not be resized nor a
    // name changed while this map is in use.
    std::unordered_map<std::string_view, std::vector<std::size_t>> by_name;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (const std::optional<std::string>& name = nodes[i].props().name)
            by_name[*name].push_back(i);
    }
    std::unordered_map<std::string_view, std::size_t> seen;
    for (XmlNode child : children_of(form_element)) {
        if (!child.is_element() || !is_container_name(child.local_name())) continue;
        const std::optional<std::string_view> name = attribute_value(child, "name");
        if (!name || name->empty()) continue;
        // Counted before the lookup, so each named form container uses up its turn. If the
        // template has two nodes named "row" and the form has three, the third is skipped.
        const std::size_t occurrence = seen[*name]++;
        const auto matches = by_name.find(*name);
        if (matches == by_name.end() || occurrence >= matches->second.size()) continue;
        // The name and its turn decide the match; the element kinds are not compared.
        XfaNode& node = nodes[matches->second[occurrence]];
        // A form element without the attribute leaves the template's presence as it was.
        if (std::optional<std::string_view> presence = attribute_value(child, "presence")) {
            node.props().presence = form_presence(*presence);
        }
        if (std::vector<XfaNode>* children = children_of_node(node)) {
            merge_form_packet(*children, child, depth + 1);
        } else if (auto* field = std::get_if<XfaField>(&node.record)) {
            merge_field_state(*field, child);
        }
    }
}

void collect_page_number_fields(const std::vector<XfaNode>& nodes,
                                std::vector<PageNumberField>& out, std::size_t depth) {
    if (depth > kMaxTemplateDepth) return;
    for (const XfaNode& node : nodes) {
        if (const auto* subform = std::get_if<XfaSubform>(&node.record)) {
            collect_page_number_fields(subform->children, out, depth + 1);
            // Page areas belong to the subform's page set and not to its children, so they need a
            // walk of their own.
            if (subform->page_set) {
                for (const XfaPageArea& area : *subform->page_set) {
                    collect_page_number_fields(area.children, out, depth + 1);
                }
            }
        } else if (const auto* area = std::get_if<XfaArea>(&node.record)) {
            collect_page_number_fields(area->children, out, depth + 1);
        } else if (const auto* field = std::get_if<XfaField>(&node.record)) {
            // The first event with one of these labels decides. If its script mentions no page
            // function, later events of the field are not tried.
            const auto script = std::ranges::find_if(field->events, [](const XfaScript& event) {
                return event.label == "layoutReady" || event.label == "ready";
            });
            // Entries are identified by the field's id, so a field without one cannot be listed.
            if (script == field->events.end() || !field->props.id) continue;
            const std::string& source = script->source;
            // Tested before the page calls, so a script that mentions both, as in "page 2 of 5",
            // is listed as a page count.
            if (source.find("pageCount") != std::string::npos) {
                out.push_back({*field->props.id, PageNumberKind::PageCount});
            } else if (source.find("layout.page(") != std::string::npos ||
                       source.find("layout.absPage(") != std::string::npos) {
                out.push_back({*field->props.id, PageNumberKind::PageNumber});
            }
        }
    }
}

// The form packet's first subform, searched from `root`.
XmlNode form_packet_subform(XmlNode root) {
    if (!root) return {};
    return child_element(first_in_subtree(root,
                                          [](XmlNode node) {
                                              // The namespace is required too, so that an
                                              // unrelated element that happens to be named `form`
                                              // is not taken for the packet.
                                              return node.local_name() == "form" &&
                                                     node.namespace_uri().find("xfa-form") !=
                                                         std::string_view::npos;
                                          }),
                         "subform");
}

}  // namespace

std::expected<XfaTemplate, XfaError> parse_xfa_template(std::string_view xdp_text) {
    // The template packet alone, so that damage in another packet leaves
    // the template readable; a text that is no XDP document is read whole.
    // One scan of the text finds both packets read here.
    const XdpPacketIndex packets(xdp_text);
    const std::optional<XdpPacketPieces> template_packet = packets.find("template");
    const XdpPacketPieces template_text =
        template_packet ? *template_packet
                        : XdpPacketPieces{{}, xdp_text, {}, xml_nesting_depth(xdp_text)};
    const std::size_t depth = template_text.nesting_depth;
    // Uses the depth measured on the text, so that overly nested input is refused before a tree is
    // built from it.
    if (depth > kMaxTemplateXmlDepth) {
        return std::unexpected(unreadable(
            fmt::format("the template nests XML elements {} deep, past the {} the reader accepts",
                        depth, kMaxTemplateXmlDepth)));
    }
    std::expected<XmlDocument, std::string> xml =
        read_xml(template_text.pieces(), kTemplateNodeLimit);
    if (!xml) return std::unexpected(unreadable(fmt::format("template XML: {}", xml.error())));
    const XmlNode root = xml->root();
    if (!root) return std::unexpected(unreadable("no <template> element"));
    const XmlNode element = first_in_subtree(root, is_template_element);
    if (!element) return std::unexpected(unreadable("no <template> element"));
    const XmlNode root_subform = child_element(element, "subform");
    if (!root_subform) return std::unexpected(unreadable("the template has no root subform"));

    XfaTemplate parsed;
    // Bound to the list inside `parsed`, so warnings from the fields and values go straight into
    // the result.
    TemplateReader reader(parsed.warnings);
    parsed.root = reader.parse_subform(root_subform, 0);
    // A page set inside the root subform takes precedence; one placed directly under the template
    // element is the fallback.
    if (!parsed.root.page_set) {
        if (const XmlNode page_set = child_element(element, "pageSet")) {
            parsed.root.page_set = reader.parse_page_set(page_set, 0);
        }
    }
    // The form packet is read on its own too; a damaged one is passed over
    // (the engine reports it with the form's other data packets).
    const std::optional<XdpPacketPieces> form_packet =
        template_packet ? packets.find("form") : std::nullopt;
    // Declared at this level because form_subform below is a node of this document, which has to
    // live until the merge is done.
    std::optional<XmlDocument> form_xml;
    if (form_packet && form_packet->nesting_depth <= kMaxTemplateXmlDepth) {
        if (auto read = read_xml(form_packet->pieces(), kTemplateNodeLimit))
            form_xml = std::move(*read);
    }
    // Without a template packet the whole text was parsed above, so the form is looked up in that
    // tree. A form packet that is too deep or damaged gives an empty node and the merge is
    // skipped.
    const XmlNode form_subform = form_packet
                                     ? form_packet_subform(form_xml ? form_xml->root() : XmlNode{})
                                     : form_packet_subform(root);
    if (form_subform) {
        // The merge below matches children by name and does not touch the root itself, so the
        // root's presence is set here.
        if (std::optional<std::string_view> presence = attribute_value(form_subform, "presence")) {
            parsed.root.props.presence = form_presence(*presence);
        }
        merge_form_packet(parsed.root.children, form_subform, 0);
    }
    // The collector takes a list of nodes, so the root is wrapped in one to have its page areas
    // walked as well. It is moved in and out to avoid a deep copy; parsed.root must not be read in
    // between.
    std::vector<XfaNode> top;
    top.push_back(XfaNode{std::move(parsed.root)});
    collect_page_number_fields(top, parsed.page_number_fields, 0);
    parsed.root = std::move(std::get<XfaSubform>(top.front().record));
    return parsed;
}

}  // namespace ts::xfa
