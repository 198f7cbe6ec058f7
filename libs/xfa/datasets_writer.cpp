/*
 * Applies one operation to the datasets by splicing into the packet's text instead of writing the
 * XML out anew, so everything outside the edits keeps its exact bytes. apply_datasets_op parses
 * the text, finds the datasets and data elements, and turns the operation into TextEdits;
 * apply_edits then sorts, checks and splices them in one pass. All offsets refer to
 * ParsedPacket::source, which may be a wrapped copy of the input, and that text does not change
 * until the last step. An empty result means there is nothing to write, either because nothing
 * differs or because a problem was found.
 */
#include "xfa/datasets_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "xfa/datasets.hpp"
#include "xfa/xml_edit.hpp"
#include "xfa/xml_reader.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {

namespace {

// The depth is measured before the XML is read, so a text nested deeper than this never reaches
// the parser. Exactly 1024 levels are accepted.
constexpr std::size_t kMaxWriterDepth = 1024;

// Without the wrapper, source views the caller's text, which must then outlive this struct. With
// it, every offset is shifted by the length of the wrapper's start tag.
struct ParsedPacket {
    std::string wrapped_text;  // empty unless the wrapper was needed
    std::string_view source;   // the text the offsets refer to
    XmlDocument xml;
    bool wrapped = false;
};

// Reads the text as it stands first, and only if that fails tries it inside a wrapper element, for
// a packet that uses prefixes declared in another packet. A whole XDP has no outer element to
// borrow from, so its first failure is final.
std::optional<ParsedPacket> parse_packet(std::string_view text, bool whole_xdp,
                                         std::vector<std::string>& warnings) {
    if (xml_nesting_depth(text) > kMaxWriterDepth) {
        warnings.emplace_back(
            "The XFA data nests XML elements deeper than the reader accepts; the field values "
            "were not written to it");
        return std::nullopt;
    }
    const auto unreadable = [&](std::string_view reason) {
        warnings.push_back(fmt::format(
            "The XFA data could not be read ({}); the field values were not written to it",
            reason));
    };
    std::expected<XmlDocument, std::string> plain = read_xml(text, kDatasetsNodeLimit);
    if (plain) return ParsedPacket{{}, text, std::move(*plain), false};
    if (whole_xdp) {
        unreadable(plain.error());
        return std::nullopt;
    }
    ParsedPacket packet;
    packet.wrapped_text = wrapper_start_tag();
    packet.wrapped_text += text;
    packet.wrapped_text += kWrapperEndTag;
    std::expected<XmlDocument, std::string> wrapped =
        read_xml(packet.wrapped_text, kDatasetsNodeLimit);
    if (!wrapped) {
        // The reason given is that of the plain reading, which concerns the text as it is stored
        // and not the wrapped copy.
        unreadable(plain.error());
        return std::nullopt;
    }
    packet.xml = std::move(*wrapped);
    packet.source = packet.wrapped_text;
    packet.wrapped = true;
    return packet;
}

// The first element in the XFA data namespace wins, even if a datasets element of another
// namespace comes earlier; that one is used only when no proper one exists.
XmlNode find_datasets(const XmlDocument& xml) {
    XmlNode any;
    for (XmlNode node = xml.root(); node; node = node.next_in_document()) {
        if (!node.is_element() || node.local_name() != "datasets") continue;
        if (node.namespace_uri() == kXfaDataNamespace) return node;
        if (!any) any = node;
    }
    return any;
}

// Looks at direct children only and compares local names, so "xfa:data" and "data" both match
// "data". Without a match the result is an empty node, which tests as false.
XmlNode first_child_named(XmlNode element, std::string_view name) {
    for (XmlNode child : children_of(element)) {
        if (child.is_element() && child.local_name() == name) return child;
    }
    return {};
}

bool has_child_element(XmlNode element) {
    for (XmlNode child : children_of(element)) {
        if (child.is_element()) return true;
    }
    return false;
}

// Joins the text at every depth in document order, so "<g>a<b>1</b></g>" gives "a1".
std::string subtree_text(XmlNode element) {
    std::string text;
    const XmlNode end = element.after_subtree();
    for (XmlNode node = element.next_in_document(); node && node != end;
         node = node.next_in_document()) {
        if (node.is_text()) text += node.text();
    }
    return text;
}

// Joins only the text directly inside the element. Comments are skipped: "<v>x<!--n-->y</v>" gives
// "xy".
std::string own_text(XmlNode element) {
    std::string text;
    for (XmlNode child : children_of(element)) {
        if (child.is_text()) text += child.text();
    }
    return text;
}

// The child elements of each element a walk passes through, by local
// name, built on the first visit: many values below one element cost one
// scan of its children.
class ChildIndex {
  public:
    // The returned reference stays valid as long as the index: growing the map does not move its
    // elements, a list is not changed after the first visit, and a name without a match gets the
    // member empty_ instead of a temporary.
    const std::vector<XmlNode>& named(XmlNode element, std::string_view name) {
        auto [at, added] = lists_.try_emplace(element.index());
        // The entry is made even for an element without children, so that one is not scanned again
        // either.
        if (added) {
            for (XmlNode child : children_of(element)) {
                if (child.is_element()) at->second[child.local_name()].push_back(child);
            }
        }
        const auto found = at->second.find(name);
        return found == at->second.end() ? empty_ : found->second;
    }

  private:
    // Keys view the parsed document's names, which outlive the index.
    std::unordered_map<std::uint32_t, std::unordered_map<std::string_view, std::vector<XmlNode>>>
        lists_;
    const std::vector<XmlNode> empty_;
};

struct Walked {
    XmlNode reached;
    std::size_t steps = 0;  // how many steps selected an element
};

// Step names are compared as the element names new nodes get, so a node
// made for a name with a blank or a colon is found again.
Walked walk_path(ChildIndex& index, XmlNode data, const std::vector<SomSegment>& path) {
    Walked walked{data, 0};
    for (const SomSegment& step : path) {
        const std::vector<XmlNode>& named =
            index.named(walked.reached, xml_element_name(step.name));
        // Indices count from 0 among siblings of the same name. For form1[0].a[2] with only two a
        // elements the walk stops at form1 with one step taken, which is where the missing part
        // has to be added.
        if (step.index >= named.size()) break;
        walked.reached = named[step.index];
        ++walked.steps;
    }
    return walked;
}

// The edit that makes `content` the element's whole content.
std::optional<TextEdit> content_edit(std::string_view source, XmlNode element,
                                     std::string_view content) {
    const std::size_t begin = element.begin_offset();
    const std::size_t end = element.end_offset();
    const std::optional<std::size_t> close = start_tag_end(source, begin, end);
    if (!close) return std::nullopt;
    // An element written as a single tag has no content range, so its "/>" is replaced. For "<a/>"
    // at offset 10, close is 13 and end is 14; replacing 12 to 14 with ">x</a>" gives "<a>x</a>".
    if (*close + 1 == end && *close > begin && source[*close - 1] == '/') {
        const std::optional<std::string> name = start_tag_name(source, begin, end);
        if (!name) return std::nullopt;
        return TextEdit{fmt::format(">{}</{}>", content, *name), *close - 1, end};
    }
    if (!is_utf8_boundary(source, begin) || !is_utf8_boundary(source, end)) return std::nullopt;
    // The last "</" inside the element's range belongs to its own end tag, and it must lie after
    // the start tag. In "<a>1</a>" at offset 0, close is 2 and the end tag starts at 4, so the
    // edit covers 3 to 4.
    const std::size_t end_tag = source.substr(begin, end - begin).rfind("</");
    if (end_tag == std::string_view::npos || begin + end_tag <= *close) return std::nullopt;
    return TextEdit{std::string(content), *close + 1, begin + end_tag};
}

// Where the white space that ends source[0, at) begins.
std::size_t trailing_space_start(std::string_view source, std::size_t at) {
    // Goes back one character at a time, stepping over continuation bytes to the start of each. In
    // "</a>\n  <b>" with at = 7 the result is 4, just after the first element.
    while (at > 0) {
        std::size_t from = at - 1;
        while (from > 0 && !is_utf8_boundary(source, from)) --from;
        std::size_t next = from;
        // A sequence that does not end exactly at `at` is not a whole character, and the search
        // stops there.
        if (!base::is_white_space(base::next_code_point(source, next)) || next != at) break;
        at = from;
    }
    return at;
}

// Added once to the list, however many conflicts are found.
void same_node_conflict(std::vector<std::string>& warnings) {
    if (std::ranges::find(warnings, kSameDataNodeWarning) == warnings.end()) {
        warnings.emplace_back(kSameDataNodeWarning);
    }
}

// An existing element at which a walk ended, with the tree of new nodes to put below it. Values
// that end at the same element share one anchor, so their new nodes go in together.
struct Anchor {
    XmlNode element;
    NewDataNode root;
};

// Turns the values of one batch into edits: call write for each value, then finish once. Values
// for existing nodes become edits straight away, while new nodes are gathered per anchor and
// become edits only in finish, so without that call they are lost. The lists of edits and warnings
// are held by reference and must outlive the writer.
class BatchWriter {
  public:
    BatchWriter(std::string_view source, XmlNode data, std::vector<TextEdit>& edits,
                std::vector<std::string>& warnings)
        : source_(source), data_(data), edits_(edits), warnings_(warnings) {}

    void write(const PendingValue& value) {
        const Walked walked = walk_path(index_, data_, value.path);
        if (walked.steps == value.path.size()) {
            write_existing(value, walked.reached);
        } else {
            add_new(value, walked);
        }
    }

    void finish() {
        for (Anchor& anchor : anchors_) {
            // An anchor is made before its first path is accepted, so it can end up with nothing
            // to insert.
            if (anchor.root.children().empty()) continue;
            std::string xml;
            write_new_data_nodes(anchor.root, xml);
            std::optional<TextEdit> edit = fill_empty_element(
                source_, anchor.element.begin_offset(), anchor.element.end_offset(), xml);
            if (edit) {
                edits_.push_back(std::move(*edit));
            } else {
                warnings_.emplace_back(
                    "Some XFA data nodes could not be added; their field values were not written");
            }
        }
    }

  private:
    void write_existing(const PendingValue& value, XmlNode target) {
        // create_only with an empty value only asks for the node to exist, so the content it
        // already has is kept.
        if (value.create_only && value.value.empty()) return;
        // Replacing the content would delete the child elements, so such a node is never
        // overwritten. The warning is given only when its whole text differs from the value,
        // ignoring white space at the ends: "<g> <b>1</b> </g>" matches the value "1".
        if (has_child_element(target)) {
            if (base::trim_white_space(subtree_text(target)) !=
                base::trim_white_space(value.value)) {
                add_field_warning(warnings_, kStructuredContentWarning, value.label);
            }
            return;
        }
        // A second value for one existing node would be spliced beside the
        // first (an empty node takes both): the first is kept.
        const auto [first, added] = written_.try_emplace(target.index(), value.value);
        // A repeat of the same value passes quietly, and a different one gives the warning;
        // neither makes a second edit.
        if (!added) {
            if (first->second != value.value) same_node_conflict(warnings_);
            return;
        }
        // This comes after the value is recorded in written_, so a later, different value for an
        // unchanged node still counts as a conflict. Without an edit, comments inside the node are
        // kept too.
        if (own_text(target) == value.value) return;
        const EscapedText escaped = xml_escape_text(value.value);
        if (std::optional<TextEdit> edit = content_edit(source_, target, escaped.text)) {
            edits_.push_back(std::move(*edit));
        } else {
            add_field_warning(warnings_, kStructuredContentWarning, value.label);
        }
        // Characters that were dropped in escaping do not stop the write; the rest of the value is
        // stored and the loss is reported.
        if (escaped.dropped) add_field_warning(warnings_, kDroppedCharactersWarning, value.label);
    }

    void add_new(const PendingValue& value, const Walked& walked) {
        // An empty value does not make a node unless the node itself was asked for.
        if (value.value.empty() && !value.create_only) return;
        // The walk stopped early, so at least one step is left and front() below is valid.
        std::vector<SomSegment> steps(
            value.path.begin() + static_cast<std::ptrdiff_t>(walked.steps), value.path.end());
        const std::size_t siblings =
            index_.named(walked.reached, xml_element_name(steps.front().name)).size();
        // The index counts existing siblings, but the new tree holds only new ones. With two a
        // elements present, a[2] becomes index 0 and a[3] becomes index 1. Later steps lie below
        // nodes that do not exist yet and keep their indices.
        steps.front().index = steps.front().index > siblings ? steps.front().index - siblings : 0;
        auto anchor = std::ranges::find_if(
            anchors_, [&](const Anchor& known) { return known.element == walked.reached; });
        if (anchor == anchors_.end()) {
            anchors_.push_back({walked.reached, {}});
            anchor = anchors_.end() - 1;
        }
        NewDataNode* node = add_data_path(anchor->root, steps, budget_);
        if (node == nullptr) {
            add_field_warning(warnings_, kPathTooDeepWarning, value.label);
            return;
        }
        // The tree keeps the value as given; it is escaped here only to learn whether characters
        // would be dropped.
        node->text = value.value;
        if (xml_escape_text(value.value).dropped) {
            add_field_warning(warnings_, kDroppedCharactersWarning, value.label);
        }
    }

    std::string_view source_;
    XmlNode data_;
    std::vector<TextEdit>& edits_;
    std::vector<std::string>& warnings_;
    // Shared by all values of the batch, and by both the walk and the count of siblings in
    // add_new. It stays correct because the parsed document does not change while edits are
    // gathered.
    ChildIndex index_;
    std::vector<Anchor> anchors_;
    // The value first given for each existing node, by node index, whether or not it needed an
    // edit.
    std::unordered_map<std::uint32_t, std::string> written_;
    std::uint64_t budget_ = kNewDataNodeBudget;
};

std::string import_content(const DatasetsImport& import, std::string_view prefix) {
    std::string content;
    for (const ImportedElement& element : import.elements) {
        write_import_element(element, prefix, 0, content);
    }
    return content;
}

// The content of a data element made where there was none.
std::optional<std::string> new_data_content(const DatasetsOp& op,
                                            std::vector<std::string>& warnings) {
    if (const auto* batch = std::get_if<DatasetsBatch>(&op)) {
        return new_data_xml(batch->values, warnings);
    }
    if (const auto* import = std::get_if<DatasetsImport>(&op))
        return import_content(*import, "xfa");
    // Removals and pictures work on an existing node and have no content for a new data element.
    return std::nullopt;
}

std::optional<std::string> apply_edits(const ParsedPacket& packet, std::vector<TextEdit> edits,
                                       std::vector<std::string>& warnings) {
    // Having no edits is the normal result when every value is already in place, so no warning is
    // added.
    if (edits.empty()) return std::nullopt;
    // The sort is stable, so among edits of the same range the one gathered first comes first and
    // is the one kept below.
    std::ranges::stable_sort(edits, [](const TextEdit& a, const TextEdit& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    std::vector<TextEdit> kept;
    for (TextEdit& edit : edits) {
        // An edit that starts inside the last kept one is dropped, and it is reported only if its
        // replacement differs. After a kept edit of 3 to 4, another of 3 to 4 is dropped, but one
        // starting at 4 is kept. Two insertions at the same point cover nothing and both stay.
        if (!kept.empty() && edit.start < kept.back().end) {
            if (edit.replacement != kept.back().replacement) {
                same_node_conflict(warnings);
            }
            continue;
        }
        kept.push_back(std::move(edit));
    }
    const std::string_view source = packet.source;
    std::size_t grown = source.size();
    for (const TextEdit& edit : kept) {
        // Everything is checked before any text is built, so one bad range refuses the whole
        // operation. A start past the end of the text is caught as well, since start may not
        // exceed end.
        if (edit.end < edit.start || edit.end > source.size() ||
            !is_utf8_boundary(source, edit.start) || !is_utf8_boundary(source, edit.end)) {
            warnings.emplace_back(
                "The XFA data could not be updated; the field values were not written to it");
            return std::nullopt;
        }
        // Replaced bytes are not subtracted, so this is an upper bound and the string does not
        // have to grow while it is filled.
        grown += edit.replacement.size();
    }
    // One pass front to back: the kept edits are sorted and apart, and
    // splicing each into the whole text in turn would move its tail every
    // time.
    std::string out;
    out.reserve(grown);
    std::size_t copied = 0;
    for (const TextEdit& edit : kept) {
        out += source.substr(copied, edit.start - copied);
        out += edit.replacement;
        copied = edit.end;
    }
    out += source.substr(copied);
    if (packet.wrapped) {
        // The wrapper was added only for parsing and must not reach the stored packet. Its start
        // tag is outside the edited elements, so its length still tells where the packet begins.
        const std::size_t head = wrapper_start_tag().size();
        if (out.size() < head + kWrapperEndTag.size() || !out.ends_with(kWrapperEndTag)) {
            return std::nullopt;
        }
        out = out.substr(head, out.size() - head - kWrapperEndTag.size());
    }
    return out;
}

}  // namespace

std::optional<std::string> apply_datasets_op(std::string_view text, bool whole_xdp,
                                             const DatasetsOp& op,
                                             std::vector<std::string>& warnings) {
    std::optional<ParsedPacket> packet = parse_packet(text, whole_xdp, warnings);
    if (!packet) return std::nullopt;
    const std::string_view source = packet->source;
    // These two need a node that is already there. If the path to it is missing they end without a
    // result or a warning, where a batch or an import would make the missing element.
    const bool locates_a_node =
        std::holds_alternative<DatasetsRemove>(op) || std::holds_alternative<DatasetsPicture>(op);
    std::vector<TextEdit> edits;

    const XmlNode datasets = find_datasets(packet->xml);
    if (!datasets) {
        if (locates_a_node) return std::nullopt;
        // A new datasets packet can only be added under the root of a whole XDP; a packet stream
        // without a datasets element is left alone.
        if (!whole_xdp) {
            warnings.emplace_back(
                "The XFA datasets packet holds no datasets element; the field values were not "
                "written to it");
            return std::nullopt;
        }
        const std::optional<std::string> content = new_data_content(op, warnings);
        const XmlNode root = packet->xml.root();
        std::optional<TextEdit> edit =
            content ? fill_empty_element(source, root.begin_offset(), root.end_offset(),
                                         new_datasets_packet(*content))
                    : std::nullopt;
        if (!edit) {
            warnings.emplace_back(
                "The XFA packets could not be extended with data; the field values were not "
                "written");
            return std::nullopt;
        }
        edits.push_back(std::move(*edit));
        return apply_edits(*packet, std::move(edits), warnings);
    }

    const XmlNode data = first_child_named(datasets, "data");
    if (!data) {
        if (locates_a_node) return std::nullopt;
        const std::optional<std::string> tag =
            start_tag_name(source, datasets.begin_offset(), datasets.end_offset());
        std::string prefix;
        // The new data element takes the prefix of its parent, colon included: "xfa:datasets"
        // gives "<xfa:data>" and "datasets" gives "<data>". Both elements then fall in the same
        // namespace without a new declaration.
        if (tag && tag->find(':') != std::string::npos) prefix = tag->substr(0, tag->find(':') + 1);
        const std::optional<std::string> content = new_data_content(op, warnings);
        std::optional<TextEdit> edit =
            content ? fill_empty_element(source, datasets.begin_offset(), datasets.end_offset(),
                                         fmt::format("<{0}data>{1}</{0}data>", prefix, *content))
                    : std::nullopt;
        if (!edit) {
            warnings.emplace_back(
                "The XFA datasets could not be extended with data; the field values were not "
                "written");
            return std::nullopt;
        }
        edits.push_back(std::move(*edit));
        return apply_edits(*packet, std::move(edits), warnings);
    }

    if (const auto* batch = std::get_if<DatasetsBatch>(&op)) {
        BatchWriter writer(source, data, edits, warnings);
        // The values go in batch order, which decides the one that is kept when two of them meet
        // at the same node.
        for (const PendingValue& value : batch->values) writer.write(value);
        writer.finish();
    } else if (const auto* remove = std::get_if<DatasetsRemove>(&op)) {
        ChildIndex index;
        const Walked walked = walk_path(index, data, remove->path);
        // A node that is not found is already gone, so there is nothing to write.
        if (walked.steps != remove->path.size()) return std::nullopt;
        // The white space before the element goes with it, so no blank line stays behind: "</a>\n
        // <b>1</b>" becomes "</a>".
        edits.push_back({"", trailing_space_start(source, walked.reached.begin_offset()),
                         walked.reached.end_offset()});
    } else if (const auto* import = std::get_if<DatasetsImport>(&op)) {
        const std::string content = import_content(*import, xfa_data_prefix(data).value_or("xfa"));
        const std::size_t begin = data.begin_offset();
        const std::size_t end = data.end_offset();
        const std::optional<std::size_t> close = start_tag_end(source, begin, end);
        const std::optional<std::string> name = start_tag_name(source, begin, end);
        std::optional<TextEdit> edit;
        if (close && *close + 1 == end && source[*close - 1] == '/') {
            if (name) edit = TextEdit{fmt::format("<{0}>{1}</{0}>", *name, content), begin, end};
        } else if (close) {
            edit = content_edit(source, data, content);
        }
        if (!edit) {
            warnings.emplace_back(
                "The XFA data element could not be rewritten; the data was not imported");
            return std::nullopt;
        }
        edits.push_back(std::move(*edit));
    } else if (const auto* picture = std::get_if<DatasetsPicture>(&op)) {
        ChildIndex index;
        const Walked walked = walk_path(index, data, picture->path);
        // A picture is put only into a node that exists; one is not made for it.
        if (walked.steps != picture->path.size()) return std::nullopt;
        const XmlNode target = walked.reached;
        // The edit below replaces the whole element, which would delete its children.
        if (has_child_element(target)) {
            add_field_warning(warnings, kStructuredContentWarning, data_path_label(picture->path));
            return std::nullopt;
        }
        // The name is taken from the source as written, prefix included, so that the new tags
        // match the old ones.
        const std::string name =
            start_tag_name(source, target.begin_offset(), target.end_offset()).value_or("value");
        const std::string content_type = xml_escape_text(picture->content_type).text;
        // Uses a prefix already bound to the XFA data namespace at this element; only if there is
        // none does the element declare xfa itself.
        const std::optional<std::string> prefix = xfa_data_prefix(target);
        const std::string attributes =
            prefix ? fmt::format("{}:contentType=\"{}\"", *prefix, content_type)
                   : fmt::format("xmlns:xfa=\"{}\" xfa:contentType=\"{}\"", kXfaDataNamespace,
                                 content_type);
        // The start tag is replaced too, so an earlier contentType cannot end up beside the new
        // one, which XML forbids; other attributes go with it. The base64 alphabet has no markup
        // characters, so the data needs no escaping.
        edits.push_back({fmt::format("<{0} {1}>{2}</{0}>", name, attributes, picture->base64_data),
                         target.begin_offset(), target.end_offset()});
    }
    return apply_edits(*packet, std::move(edits), warnings);
}

// Names a node in warnings by its path, with indices from 0, such as "form1[0].a[2]". An empty
// path gives an empty label.
std::string data_path_label(const std::vector<SomSegment>& path) {
    std::string label;
    for (const SomSegment& step : path) {
        if (!label.empty()) label += '.';
        label += fmt::format("{}[{}]", step.name, step.index);
    }
    return label;
}

}  // namespace ts::xfa
