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

constexpr std::size_t kBlockSize = 256 * 1024;

// "uri\x01local" as expat gives it, or "local" without a namespace.
std::pair<std::string_view, std::string_view> split_name(const XML_Char* name) {
    const std::string_view full(name);
    const std::size_t at = full.find(kNamespaceSeparator);
    if (at == std::string_view::npos) return {{}, full};
    return {full.substr(0, at), full.substr(at + 1)};
}

}  // namespace

std::string_view XmlDocument::keep(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > block_size_ - block_used_) {
        block_size_ = std::max(kBlockSize, text.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(block_size_));
        block_used_ = 0;
    }
    char* at = blocks_.back().get() + block_used_;
    std::copy(text.begin(), text.end(), at);
    block_used_ += text.size();
    return {at, text.size()};
}

class XmlBuilder {
  public:
    XmlBuilder(XML_Parser parser, std::size_t node_limit, std::size_t expected_nodes)
        : parser_(parser), limit_(node_limit) {
        document_.nodes_.reserve(std::min(node_limit, expected_nodes));
    }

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
        auto* builder = static_cast<XmlBuilder*>(self);
        builder->pending_.push_back(
            {builder->document_.keep(prefix ? prefix : ""), builder->uri(uri ? uri : "")});
    }
    static void on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlBuilder*>(self)->fail("document type declarations are not accepted");
    }

    const std::optional<std::string>& error() const { return error_; }
    XmlDocument take() {
        flush_text();
        return std::move(document_);
    }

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

    // Namespace URIs are few and repeated on every element: kept once.
    std::string_view uri(std::string_view text) {
        if (text.empty()) return {};
        for (std::string_view known : uris_) {
            if (known == text) return known;
        }
        const std::string_view kept = document_.keep(text);
        uris_.push_back(kept);
        return kept;
    }

    // Text arrives in pieces; the open text node gets them all at once.
    void flush_text() {
        if (text_node_ == XmlDocument::kNone) return;
        document_.nodes_[text_node_].text = document_.keep(text_);
        text_.clear();
        text_node_ = XmlDocument::kNone;
    }

    // A new node as the last child of the open element; nothing past the limit.
    XmlDocument::Node* add(XmlKind kind) {
        flush_text();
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

    void start(const XML_Char* element_name, const XML_Char** attributes) {
        XmlDocument::Node* node = add(XmlKind::Element);
        if (node == nullptr) return;
        const auto [element_uri, local] = split_name(element_name);
        node->namespace_uri = uri(element_uri);
        node->local_name = document_.keep(local);
        node->first_attribute = static_cast<std::uint32_t>(document_.attributes_.size());
        for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
            const auto [attribute_uri, attribute_local] = split_name(at[0]);
            document_.attributes_.push_back(
                {document_.keep(attribute_local), uri(attribute_uri), document_.keep(at[1])});
        }
        node->attribute_count =
            static_cast<std::uint32_t>(document_.attributes_.size()) - node->first_attribute;
        node->first_namespace = static_cast<std::uint32_t>(document_.namespaces_.size());
        node->namespace_count = static_cast<std::uint32_t>(pending_.size());
        document_.namespaces_.insert(document_.namespaces_.end(), pending_.begin(), pending_.end());
        pending_.clear();
        const auto index = static_cast<std::uint32_t>(document_.nodes_.size() - 1);
        if (open_.empty() && document_.root_ == XmlDocument::kNone) document_.root_ = index;
        open_.push_back({index, XmlDocument::kNone});
    }

    void end() {
        flush_text();
        if (open_.empty()) return;
        XmlDocument::Node& node = document_.nodes_[open_.back().element];
        node.subtree_end = static_cast<std::uint32_t>(document_.nodes_.size());
        // An empty-element tag ends where its start tag ends.
        if (event_length() > 0) node.end = position() + event_length();
        open_.pop_back();
    }

    void characters(std::string_view text) {
        if (text_node_ == XmlDocument::kNone) {
            if (add(XmlKind::Text) == nullptr) return;
            text_node_ = static_cast<std::uint32_t>(document_.nodes_.size() - 1);
        }
        text_ += text;
        document_.nodes_[text_node_].end = position() + event_length();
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
    std::vector<std::string_view> uris_;
    std::string text_;
    std::uint32_t text_node_ = XmlDocument::kNone;
    std::optional<std::string> error_;
};

std::expected<XmlDocument, std::string> read_xml(std::string_view text, std::size_t node_limit) {
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(
        XML_ParserCreateNS("UTF-8", kNamespaceSeparator));
    if (!parser) return std::unexpected("the XML reader could not start");
    // A guess at the node count that spares most regrowth of the list.
    XmlBuilder builder(parser.get(), node_limit, text.size() / 16 + 16);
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

std::vector<XmlNamespace> XmlNode::namespaces_in_scope() const {
    std::vector<XmlNamespace> scope;
    for (XmlNode at = *this; at; at = at.parent()) {
        for (const XmlNamespace& declared : document_->namespaces(document_->node(at.index_))) {
            const bool shadowed = std::ranges::any_of(
                scope, [&](const XmlNamespace& seen) { return seen.prefix == declared.prefix; });
            if (!shadowed) scope.push_back(declared);
        }
    }
    return scope;
}

}  // namespace ts::xfa
