#pragma once
// The one XML reader of every XFA parse: expat with namespaces, building a
// flat tree in document order. It refuses document type declarations (no
// entity can expand) and stops at a node limit; the caller measures the
// nesting depth first. The text is read as UTF-8 whatever its declaration
// says, since packets are decoded before they get here.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ts::xfa {

enum class XmlKind : std::uint8_t { Element, Text, Other };

// Views into their document, valid while it lives.
struct XmlAttribute {
    std::string_view local_name;
    std::string_view namespace_uri;  // empty: no namespace
    std::string_view value;          // references resolved
};

struct XmlNamespace {
    std::string_view prefix;  // empty: the default namespace
    std::string_view uri;
};

class XmlDocument;

// A handle to one node; it is valid while its document lives. A default
// handle is no node.
class XmlNode {
  public:
    XmlNode() = default;
    XmlNode(const XmlDocument* document, std::uint32_t index)
        : document_(document), index_(index) {}

    explicit operator bool() const { return document_ != nullptr; }
    friend bool operator==(const XmlNode&, const XmlNode&) = default;

    inline XmlKind kind() const;
    bool is_element() const { return *this && kind() == XmlKind::Element; }
    bool is_text() const { return *this && kind() == XmlKind::Text; }
    // Elements: the name without prefix and the namespace URI (empty when
    // none); text nodes: character data and CDATA, references resolved.
    inline std::string_view local_name() const;
    inline std::string_view namespace_uri() const;
    inline std::string_view text() const;
    inline std::span<const XmlAttribute> attributes() const;
    // Every namespace declared on this element or its ancestors, nearest
    // declaration of a prefix first.
    std::vector<XmlNamespace> namespaces_in_scope() const;
    // The declarations of this element's own start tag.
    inline std::span<const XmlNamespace> declared_namespaces() const;
    // Byte range in the source text: a whole element from "<" to the end
    // of its end tag, a text node's characters as written.
    inline std::size_t begin_offset() const;
    inline std::size_t end_offset() const;

    inline XmlNode parent() const;
    inline XmlNode first_child() const;
    inline XmlNode next_sibling() const;
    // The node that follows this one's subtree in document order.
    inline XmlNode after_subtree() const;
    // The next node in document order (descending into children).
    inline XmlNode next_in_document() const;

    std::uint32_t index() const { return index_; }

  private:
    const XmlDocument* document_ = nullptr;
    std::uint32_t index_ = 0;
};

class XmlDocument {
  public:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    // Kept small: a large text has hundreds of thousands of nodes, and the
    // memory they touch is most of what reading costs beyond expat itself.
    struct Node {
        XmlKind kind = XmlKind::Other;
        std::uint32_t parent = kNone;
        std::uint32_t next_sibling = kNone;
        std::uint32_t subtree_end = 0;  // one past the last node of the subtree
        std::uint32_t first_attribute = 0;
        std::uint32_t attribute_count = 0;
        std::uint32_t first_namespace = 0;
        std::uint32_t namespace_count = 0;
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        std::uint32_t namespace_uri = 0;  // into the document's URIs; 0 is none
        // An element's local name, a text node's text.
        std::string_view name_or_text;
    };

    // The document's top element.
    XmlNode root() const;
    std::size_t node_count() const { return nodes_.size(); }
    const Node& node(std::uint32_t index) const { return nodes_[index]; }
    std::span<const XmlAttribute> attributes(const Node& node) const {
        return std::span(attributes_).subspan(node.first_attribute, node.attribute_count);
    }
    std::span<const XmlNamespace> namespaces(const Node& node) const {
        return std::span(namespaces_).subspan(node.first_namespace, node.namespace_count);
    }
    std::string_view uri(std::uint32_t index) const { return uris_[index]; }

  private:
    friend class XmlBuilder;
    // Blocks of text that never move, so views into them survive growth and
    // moves of the document.
    std::string_view keep(std::string_view text);

    std::vector<Node> nodes_;  // in document order; the root element is among them
    std::vector<XmlAttribute> attributes_;
    std::vector<XmlNamespace> namespaces_;
    std::vector<std::string_view> uris_{std::string_view{}};
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t block_used_ = 0;
    std::size_t block_size_ = 0;
    std::uint32_t root_ = kNone;
};

inline XmlKind XmlNode::kind() const { return document_->node(index_).kind; }
inline std::string_view XmlNode::local_name() const {
    const XmlDocument::Node& node = document_->node(index_);
    return node.kind == XmlKind::Element ? node.name_or_text : std::string_view{};
}
inline std::string_view XmlNode::namespace_uri() const {
    return document_->uri(document_->node(index_).namespace_uri);
}
inline std::string_view XmlNode::text() const {
    const XmlDocument::Node& node = document_->node(index_);
    return node.kind == XmlKind::Text ? node.name_or_text : std::string_view{};
}
inline std::span<const XmlAttribute> XmlNode::attributes() const {
    return document_->attributes(document_->node(index_));
}
inline std::span<const XmlNamespace> XmlNode::declared_namespaces() const {
    return document_->namespaces(document_->node(index_));
}
inline std::size_t XmlNode::begin_offset() const { return document_->node(index_).begin; }
inline std::size_t XmlNode::end_offset() const { return document_->node(index_).end; }

inline XmlNode XmlNode::parent() const {
    const std::uint32_t parent = document_->node(index_).parent;
    return parent == XmlDocument::kNone ? XmlNode{} : XmlNode(document_, parent);
}

inline XmlNode XmlNode::first_child() const {
    const std::uint32_t end = document_->node(index_).subtree_end;
    return index_ + 1 < end ? XmlNode(document_, index_ + 1) : XmlNode{};
}

inline XmlNode XmlNode::next_sibling() const {
    const std::uint32_t next = document_->node(index_).next_sibling;
    return next == XmlDocument::kNone ? XmlNode{} : XmlNode(document_, next);
}

inline XmlNode XmlNode::after_subtree() const {
    const std::uint32_t end = document_->node(index_).subtree_end;
    return end < document_->node_count() ? XmlNode(document_, end) : XmlNode{};
}

inline XmlNode XmlNode::next_in_document() const {
    return index_ + 1 < document_->node_count() ? XmlNode(document_, index_ + 1) : XmlNode{};
}

// The reader's error text (expat's message with its line) on failure; a
// text of 4 GiB or more is refused.
std::expected<XmlDocument, std::string> read_xml(std::string_view text, std::size_t node_limit);
// The same for a text given in pieces, read as they follow one another, so
// that a caller need not join them.
std::expected<XmlDocument, std::string> read_xml(std::span<const std::string_view> pieces,
                                                 std::size_t node_limit);

// For a reader that needs no tree: the same parse, limits and refusals as
// read_xml, each event handed over as it comes. Text may come in pieces;
// the views live only for the call. Since no tree is built, the nesting is
// bounded here (past `depth_limit` the parse fails) instead of by a
// pre-scan.
class XmlEventSink {
  public:
    virtual ~XmlEventSink() = default;
    virtual void start_element(std::string_view namespace_uri, std::string_view local_name) = 0;
    virtual void end_element() = 0;
    virtual void text(std::string_view piece) = 0;
    // A comment or processing instruction.
    virtual void other() = 0;
};

std::expected<void, std::string> read_xml_events(std::string_view text, std::size_t node_limit,
                                                 std::size_t depth_limit, XmlEventSink& sink);
// The same for a text given in pieces, as read_xml reads them.
std::expected<void, std::string> read_xml_events(std::span<const std::string_view> pieces,
                                                 std::size_t node_limit, std::size_t depth_limit,
                                                 XmlEventSink& sink);

// Children of an element in order, for range-for.
class XmlChildren {
  public:
    explicit XmlChildren(XmlNode parent) : parent_(parent) {}
    struct Iterator {
        XmlNode node;
        XmlNode operator*() const { return node; }
        Iterator& operator++() {
            node = node.next_sibling();
            return *this;
        }
        bool operator==(const Iterator&) const = default;
    };
    Iterator begin() const { return {parent_ ? parent_.first_child() : XmlNode{}}; }
    Iterator end() const { return {}; }

  private:
    XmlNode parent_;
};

inline XmlChildren children_of(XmlNode node) { return XmlChildren(node); }

}  // namespace ts::xfa
