#include "xfa/xml_reader.hpp"

#include <expat.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace ts::xfa {

namespace {

constexpr char kNamespaceSeparator = '\x01';
constexpr std::size_t kChunk = std::size_t{1} << 30;

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

void split_name(const XML_Char* name, std::string& uri, std::string& local) {
    const std::string_view full(name);
    const std::size_t at = full.find(kNamespaceSeparator);
    if (at == std::string_view::npos) {
        uri.clear();
        local.assign(full);
    } else {
        uri.assign(full.substr(0, at));
        local.assign(full.substr(at + 1));
    }
}

}  // namespace

class XmlBuilder {
  public:
    XmlBuilder(XML_Parser parser, std::size_t node_limit) : parser_(parser), limit_(node_limit) {}

    static void on_start(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<XmlBuilder*>(self)->start(name, attributes);
    }
    static void on_end(void* self, const XML_Char*) { static_cast<XmlBuilder*>(self)->end(); }
    static void on_text(void* self, const XML_Char* text, int length) {
        static_cast<XmlBuilder*>(self)->characters(std::string_view(text, length));
    }
    static void on_other(void* self, const XML_Char*) { static_cast<XmlBuilder*>(self)->other(); }
    static void on_instruction(void* self, const XML_Char*, const XML_Char*) {
        static_cast<XmlBuilder*>(self)->other();
    }
    static void on_namespace(void* self, const XML_Char* prefix, const XML_Char* uri) {
        static_cast<XmlBuilder*>(self)->pending_.push_back({prefix ? prefix : "", uri ? uri : ""});
    }
    static void on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlBuilder*>(self)->fail("document type declarations are not accepted");
    }

    const std::optional<std::string>& error() const { return error_; }
    XmlDocument take() { return std::move(document_); }

  private:
    std::size_t position() const {
        return static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_));
    }
    std::size_t event_length() const {
        return static_cast<std::size_t>(XML_GetCurrentByteCount(parser_));
    }

    void fail(std::string text) {
        if (!error_) error_ = std::move(text);
        XML_StopParser(parser_, XML_FALSE);
    }

    // A new node as the last child of the open element; nothing past the limit.
    XmlDocument::Node* add(XmlKind kind) {
        std::vector<XmlDocument::Node>& nodes = document_.nodes_;
        if (nodes.size() >= limit_) {
            fail(fmt::format("the XML holds more than {} nodes", limit_));
            return nullptr;
        }
        const auto index = static_cast<std::uint32_t>(nodes.size());
        XmlDocument::Node& node = nodes.emplace_back();
        node.kind = kind;
        node.subtree_end = index + 1;
        std::uint32_t& last = open_.empty() ? top_last_ : open_.back().last_child;
        if (last != XmlDocument::kNone) nodes[last].next_sibling = index;
        last = index;
        if (!open_.empty()) node.parent = open_.back().element;
        const std::size_t at = position();
        node.begin = at;
        node.end = at + event_length();
        return &node;
    }

    void start(const XML_Char* name, const XML_Char** attributes) {
        XmlDocument::Node* node = add(XmlKind::Element);
        if (node == nullptr) return;
        split_name(name, node->namespace_uri, node->local_name);
        for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
            XmlAttribute& attribute = node->attributes.emplace_back();
            split_name(at[0], attribute.namespace_uri, attribute.local_name);
            attribute.value = at[1];
        }
        node->declared = std::move(pending_);
        pending_.clear();
        const auto index = static_cast<std::uint32_t>(document_.nodes_.size() - 1);
        if (open_.empty() && document_.root_ == XmlDocument::kNone) document_.root_ = index;
        open_.push_back({index, XmlDocument::kNone});
    }

    void end() {
        if (open_.empty()) return;
        XmlDocument::Node& node = document_.nodes_[open_.back().element];
        node.subtree_end = static_cast<std::uint32_t>(document_.nodes_.size());
        // An empty-element tag ends where its start tag ends.
        if (event_length() > 0) node.end = position() + event_length();
        open_.pop_back();
    }

    void characters(std::string_view text) {
        std::vector<XmlDocument::Node>& nodes = document_.nodes_;
        const std::uint32_t last = open_.empty() ? top_last_ : open_.back().last_child;
        // Expat hands text over in pieces; adjacent pieces (CDATA included)
        // make one text node.
        if (last != XmlDocument::kNone && last + 1 == nodes.size() &&
            nodes[last].kind == XmlKind::Text) {
            nodes[last].text.append(text);
            nodes[last].end = position() + event_length();
            return;
        }
        if (XmlDocument::Node* node = add(XmlKind::Text)) node->text.assign(text);
    }

    void other() { add(XmlKind::Other); }

    struct Open {
        std::uint32_t element;
        std::uint32_t last_child;
    };
    XML_Parser parser_;
    std::size_t limit_;
    XmlDocument document_;
    std::vector<Open> open_;
    std::uint32_t top_last_ = XmlDocument::kNone;
    std::vector<XmlNamespace> pending_;
    std::optional<std::string> error_;
};

std::expected<XmlDocument, std::string> read_xml(std::string_view text, std::size_t node_limit) {
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(
        XML_ParserCreateNS("UTF-8", kNamespaceSeparator));
    if (!parser) return std::unexpected("the XML reader could not start");
    XmlBuilder builder(parser.get(), node_limit);
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &XmlBuilder::on_start, &XmlBuilder::on_end);
    XML_SetCharacterDataHandler(parser.get(), &XmlBuilder::on_text);
    XML_SetCommentHandler(parser.get(), &XmlBuilder::on_other);
    XML_SetProcessingInstructionHandler(parser.get(), &XmlBuilder::on_instruction);
    XML_SetStartNamespaceDeclHandler(parser.get(), &XmlBuilder::on_namespace);
    XML_SetStartDoctypeDeclHandler(parser.get(), &XmlBuilder::on_doctype);
    std::size_t done = 0;
    do {
        const std::size_t length = std::min(kChunk, text.size() - done);
        const bool last = done + length == text.size();
        const XML_Status status = XML_Parse(parser.get(), text.data() + done,
                                            static_cast<int>(length), last ? XML_TRUE : XML_FALSE);
        if (builder.error()) return std::unexpected(*builder.error());
        if (status != XML_STATUS_OK) {
            return std::unexpected(fmt::format("{} at line {}",
                                               XML_ErrorString(XML_GetErrorCode(parser.get())),
                                               XML_GetCurrentLineNumber(parser.get())));
        }
        done += length;
    } while (done < text.size());
    return builder.take();
}

XmlNode XmlDocument::root() const { return root_ == kNone ? XmlNode{} : XmlNode(this, root_); }

XmlKind XmlNode::kind() const { return document_->node(index_).kind; }
std::string_view XmlNode::local_name() const { return document_->node(index_).local_name; }
std::string_view XmlNode::namespace_uri() const { return document_->node(index_).namespace_uri; }
std::string_view XmlNode::text() const { return document_->node(index_).text; }
std::span<const XmlAttribute> XmlNode::attributes() const {
    return document_->node(index_).attributes;
}
std::size_t XmlNode::begin_offset() const { return document_->node(index_).begin; }
std::size_t XmlNode::end_offset() const { return document_->node(index_).end; }

std::vector<XmlNamespace> XmlNode::namespaces_in_scope() const {
    std::vector<XmlNamespace> scope;
    for (XmlNode at = *this; at; at = at.parent()) {
        for (const XmlNamespace& declared : document_->node(at.index_).declared) {
            const bool shadowed = std::ranges::any_of(
                scope, [&](const XmlNamespace& seen) { return seen.prefix == declared.prefix; });
            if (!shadowed) scope.push_back(declared);
        }
    }
    return scope;
}

XmlNode XmlNode::parent() const {
    const std::uint32_t parent = document_->node(index_).parent;
    return parent == XmlDocument::kNone ? XmlNode{} : XmlNode(document_, parent);
}

XmlNode XmlNode::first_child() const {
    const std::uint32_t end = document_->node(index_).subtree_end;
    return index_ + 1 < end ? XmlNode(document_, index_ + 1) : XmlNode{};
}

XmlNode XmlNode::next_sibling() const {
    const std::uint32_t next = document_->node(index_).next_sibling;
    return next == XmlDocument::kNone ? XmlNode{} : XmlNode(document_, next);
}

XmlNode XmlNode::after_subtree() const {
    const std::uint32_t end = document_->node(index_).subtree_end;
    return end < document_->node_count() ? XmlNode(document_, end) : XmlNode{};
}

XmlNode XmlNode::next_in_document() const {
    return index_ + 1 < document_->node_count() ? XmlNode(document_, index_ + 1) : XmlNode{};
}

}  // namespace ts::xfa
