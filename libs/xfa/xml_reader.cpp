/*
 * Turns XML text into either a flat node tree or a stream of events, both driven by expat
 * callbacks. The entry points add up the size of the pieces, create a parser, register static
 * handlers with a builder or relay as user data, and let one shared loop feed the text. A handler
 * reports failure by storing a message and stopping expat, and the loop looks for that message
 * after each call. The tree keeps its own copies of names, values and text, whereas a sink gets
 * views into expat's buffers.
 */
#include "xfa/xml_reader.hpp"

#include <expat.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace ts::xfa {

namespace {

// XML cannot contain this character, even as a reference, so it never occurs inside a URI or name
// and the first one found is the boundary.
constexpr char kNamespaceSeparator = '\x01';
// XML_Parse takes its length as an int, so larger texts are fed in steps of 1 GiB, which fits.
constexpr std::size_t kChunk = std::size_t{1} << 30;

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

constexpr std::size_t kBlockSize = 256 * 1024;

// "uri\x01local" as expat gives it, or "local" without a namespace.
std::pair<std::string_view, std::string_view> split_name(const XML_Char* name) {
    // "u\x01a" gives {"u", "a"} and plain "a" gives {"", "a"}. Both views point into expat's
    // string and end with the callback.
    const std::string_view full(name);
    const std::size_t at = full.find(kNamespaceSeparator);
    if (at == std::string_view::npos) return {{}, full};
    return {full.substr(0, at), full.substr(at + 1)};
}

struct MarkupCounts {
    std::size_t open_brackets = 0;  // "<"
    std::size_t equals = 0;         // "="
};

// Bytes equal to `byte` in `word`, eight at a time.
inline int count_in_word(std::uint64_t word, unsigned char byte) {
    // A matching byte is zero in x. Adding 0x7F to the low seven bits of a byte gives at most
    // 0xFE, so nothing carries into its neighbour. A zero byte yields 0x7F and, inverted, 0x80; a
    // byte of 0x01 yields 0xFF and, inverted, 0.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ (0x0101010101010101ULL * byte);
    // 0x80 in each byte that matched; summed by a multiply, since a
    // population count is a library call on the baseline instruction set.
    const std::uint64_t matched = ~(((x & kLow7) + kLow7) | x | kLow7);
    // The shift leaves a 1 in each matched byte and the multiply adds all eight into the top byte;
    // the sum is at most 8, so it cannot overflow.
    return static_cast<int>(((matched >> 7) * 0x0101010101010101ULL) >> 56);
}

// One pass over the text, a word at a time: it runs before every parse.
MarkupCounts count_markup(std::string_view text) {
    MarkupCounts counts;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        // The copy avoids an unaligned read through a cast pointer. Byte order does not matter to
        // a count.
        std::memcpy(&word, text.data() + at, 8);
        counts.open_brackets += static_cast<std::size_t>(count_in_word(word, '<'));
        counts.equals += static_cast<std::size_t>(count_in_word(word, '='));
    }
    // The last bytes that do not fill a word: for 19 bytes, two words and then three single bytes.
    for (; at < text.size(); ++at) {
        counts.open_brackets += text[at] == '<';
        counts.equals += text[at] == '=';
    }
    return counts;
}

}  // namespace

// Copies the text into the current block and returns a view of the copy. Both block counters start
// at 0, so the first text that is not empty allocates. The rest of a block is given up when a text
// does not fit, and a text above 256 KiB gets a block of exactly its size.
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

// Builds the document from expat's callbacks. The open elements form a stack, and each entry
// remembers its last child so that a new sibling is linked without a search. Expat holds a pointer
// to the builder, so it must stay at its address during the parse.
class XmlBuilder {
  public:
    XmlBuilder(XML_Parser parser, std::size_t node_limit, std::size_t most_nodes,
               std::size_t most_attributes)
        : parser_(parser), limit_(node_limit) {
        // The limit caps the reserve, so a text full of "<" cannot claim more node memory than it
        // may use.
        document_.nodes_.reserve(std::min(node_limit, most_nodes));
        document_.attributes_.reserve(most_attributes);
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
    // Expat reports the declarations of a start tag before the element itself, so they wait in
    // pending_ until start() takes them. A null prefix is the default namespace, and a null URI is
    // xmlns="" removing it; both are stored as empty.
    static void on_namespace(void* self, const XML_Char* prefix, const XML_Char* uri) {
        auto* builder = static_cast<XmlBuilder*>(self);
        builder->pending_.push_back(
            {builder->document_.keep(prefix ? prefix : ""), builder->uri_view(uri ? uri : "")});
    }
    // Stopping here means that no entity declaration inside the document type is ever read.
    static void on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlBuilder*>(self)->fail("document type declarations are not accepted");
    }

    const std::optional<std::string>& error() const { return error_; }
    // Moves the document out, so it is called once, after a parse that succeeded.
    XmlDocument take() {
        flush_text();
        return std::move(document_);
    }

  private:
    // Counted from the first byte of the first piece, so node offsets refer to the pieces joined
    // together.
    std::size_t position() const {
        return static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_));
    }
    std::size_t event_length() const {
        return static_cast<std::size_t>(XML_GetCurrentByteCount(parser_));
    }

    // Keeps the first message, since later callbacks may still arrive and fail as well. The stop
    // is final: the parser cannot be resumed.
    void fail(std::string text) {
        if (!error_) error_ = std::move(text);
        XML_StopParser(parser_, XML_FALSE);
    }

    // Namespace URIs are few and repeated on every element: kept once, the
    // last one found tried first.
    std::uint32_t uri_index(std::string_view text) {
        // Slot 0 is the empty URI and stands for no namespace, which is why the search below
        // starts at 1.
        if (text.empty()) return 0;
        std::vector<std::string_view>& uris = document_.uris_;
        if (uris[last_uri_] == text) return last_uri_;
        for (std::uint32_t at = 1; at < uris.size(); ++at) {
            if (uris[at] == text) return last_uri_ = at;
        }
        uris.push_back(document_.keep(text));
        return last_uri_ = static_cast<std::uint32_t>(uris.size() - 1);
    }
    std::string_view uri_view(std::string_view text) { return document_.uris_[uri_index(text)]; }

    // Text arrives in pieces; the open text node gets them all at once.
    void flush_text() {
        // Must run before another node is added or an element closes; otherwise pieces from two
        // separate runs would join in text_.
        if (text_node_ == XmlDocument::kNone) return;
        document_.nodes_[text_node_].name_or_text = document_.keep(text_);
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
        // Right for a leaf; end() raises it for an element once its descendants are known.
        node.subtree_end = index + 1;
        // Nodes outside the root element, such as a leading comment, are chained through top_last_
        // and keep kNone as parent.
        std::uint32_t& last = open_.empty() ? top_last_ : open_.back().last_child;
        if (last != XmlDocument::kNone) nodes[last].next_sibling = index;
        last = index;
        if (!open_.empty()) node.parent = open_.back().element;
        const std::size_t at = position();
        // The offsets fit in 32 bits because start_parser() refuses longer texts.
        node.begin = static_cast<std::uint32_t>(at);
        // For an element this is so far only the end of its start tag.
        node.end = static_cast<std::uint32_t>(at + event_length());
        return &node;
    }

    void start(const XML_Char* element_name, const XML_Char** attributes) {
        XmlDocument::Node* node = add(XmlKind::Element);
        if (node == nullptr) return;
        const auto [element_uri, local] = split_name(element_name);
        node->namespace_uri = uri_index(element_uri);
        node->name_or_text = document_.keep(local);
        node->first_attribute = static_cast<std::uint32_t>(document_.attributes_.size());
        // Expat passes names and values in turn, ended by a null. Namespace declarations are not
        // among them; they come through on_namespace().
        for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
            const auto [attribute_uri, attribute_local] = split_name(at[0]);
            document_.attributes_.push_back(
                {document_.keep(attribute_local), uri_view(attribute_uri), document_.keep(at[1])});
        }
        node->attribute_count =
            static_cast<std::uint32_t>(document_.attributes_.size()) - node->first_attribute;
        node->first_namespace = static_cast<std::uint32_t>(document_.namespaces_.size());
        node->namespace_count = static_cast<std::uint32_t>(pending_.size());
        document_.namespaces_.insert(document_.namespaces_.end(), pending_.begin(), pending_.end());
        pending_.clear();
        const auto index = static_cast<std::uint32_t>(document_.nodes_.size() - 1);
        // Comments and instructions before the top element are nodes too, so the root need not
        // have index 0.
        if (open_.empty() && document_.root_ == XmlDocument::kNone) document_.root_ = index;
        open_.push_back({index, XmlDocument::kNone});
    }

    void end() {
        flush_text();
        // After a failed start(), expat can still report the end of an empty-element tag, when
        // nothing may be open.
        if (open_.empty()) return;
        XmlDocument::Node& node = document_.nodes_[open_.back().element];
        // In <a>t<b/></a> the nodes are a=0, t=1 and b=2, so a gets 3. XmlNode::first_child()
        // relies on this: a child exists only if index + 1 lies below it.
        node.subtree_end = static_cast<std::uint32_t>(document_.nodes_.size());
        // An empty-element tag ends where its start tag ends.
        if (event_length() > 0) node.end = static_cast<std::uint32_t>(position() + event_length());
        open_.pop_back();
    }

    // In <r>a&amp;b</r> the text comes as "a", "&" and "b" but forms one node "a&b", whose range 3
    // to 10 covers the reference as written.
    void characters(std::string_view text) {
        if (text_node_ == XmlDocument::kNone) {
            if (add(XmlKind::Text) == nullptr) return;
            text_node_ = static_cast<std::uint32_t>(document_.nodes_.size() - 1);
        }
        text_ += text;
        document_.nodes_[text_node_].end = static_cast<std::uint32_t>(position() + event_length());
    }

    // Only the kind and byte range are recorded. The node also splits text: "a", a comment and "b"
    // make three nodes.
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
    std::uint32_t last_uri_ = 0;
    std::string text_;
    std::uint32_t text_node_ = XmlDocument::kNone;
    std::optional<std::string> error_;
};

namespace {

using ParserPointer = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

std::expected<ParserPointer, std::string> start_parser(std::size_t text_size) {
    // Keeps every offset and node index below kNone, which therefore remains free to mean "no
    // node".
    if (text_size >= XmlDocument::kNone) return std::unexpected("the XML text is 4 GiB or larger");
    // Naming the encoding here is what overrides the one in the XML declaration.
    ParserPointer parser(XML_ParserCreateNS("UTF-8", kNamespaceSeparator));
    if (!parser) return std::unexpected("the XML reader could not start");
    return parser;
}

// Feeds the pieces as one text; a handler's own error comes before expat's.
std::expected<void, std::string> parse_all(XML_Parser parser,
                                           std::span<const std::string_view> pieces,
                                           const std::optional<std::string>& handler_error) {
    // With no pieces at all, one empty final call is still made, so expat reports the missing
    // element instead of the parse passing.
    const std::size_t count = std::max<std::size_t>(pieces.size(), 1);
    for (std::size_t piece = 0; piece < count; ++piece) {
        const std::string_view text = piece < pieces.size() ? pieces[piece] : std::string_view();
        std::size_t done = 0;
        // The body runs at least once because an empty last piece must still deliver the final
        // flag. A piece of 2.5 GiB takes three calls, and the flag is set only on the last call of
        // the last piece.
        do {
            const std::size_t length = std::min(kChunk, text.size() - done);
            const bool last = piece + 1 == count && done + length == text.size();
            const XML_Status status = XML_Parse(
                parser, text.data() + done, static_cast<int>(length), last ? XML_TRUE : XML_FALSE);
            // The reference sees what the handlers stored during this call. Checked after the
            // status, their message would be hidden by expat's general one about an aborted parse.
            if (handler_error) return std::unexpected(*handler_error);
            if (status != XML_STATUS_OK) {
                return std::unexpected(fmt::format("{} at line {}",
                                                   XML_ErrorString(XML_GetErrorCode(parser)),
                                                   XML_GetCurrentLineNumber(parser)));
            }
            done += length;
        } while (done < text.size());
    }
    return {};
}

// Hands expat's events to a sink, counting nodes as read_xml does (a run
// of text is one node) and refusing what read_xml refuses.
class XmlEventRelay {
  public:
    XmlEventRelay(XML_Parser parser, std::size_t node_limit, std::size_t depth_limit,
                  XmlEventSink& sink)
        : parser_(parser), limit_(node_limit), depth_limit_(depth_limit), sink_(sink) {}

    static void on_start(void* self, const XML_Char* name, const XML_Char**) {
        auto* relay = static_cast<XmlEventRelay*>(self);
        if (!relay->count(false)) return;
        // The root has depth 1, so a limit of 2 accepts <a><b/></a> and refuses an element inside
        // b.
        if (++relay->depth_ > relay->depth_limit_) {
            relay->fail(fmt::format("the XML nests elements deeper than {}", relay->depth_limit_));
            return;
        }
        const auto [uri, local] = split_name(name);
        relay->sink_.start_element(uri, local);
    }
    static void on_end(void* self, const XML_Char*) {
        auto* relay = static_cast<XmlEventRelay*>(self);
        // Text after an end tag is a new run and counts as a new node.
        relay->in_text_ = false;
        --relay->depth_;
        relay->sink_.end_element();
    }
    static void on_text(void* self, const XML_Char* text, int length) {
        auto* relay = static_cast<XmlEventRelay*>(self);
        // Only the first piece of a run is counted; the later ones find in_text_ set.
        if (!relay->in_text_ && !relay->count(true)) return;
        relay->sink_.text(std::string_view(text, static_cast<std::size_t>(length)));
    }
    static void on_other(void* self, const XML_Char*) {
        auto* relay = static_cast<XmlEventRelay*>(self);
        if (relay->count(false)) relay->sink_.other();
    }
    static void on_instruction(void* self, const XML_Char*, const XML_Char*) {
        on_other(self, nullptr);
    }
    static void on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlEventRelay*>(self)->fail("document type declarations are not accepted");
    }

    const std::optional<std::string>& error() const { return error_; }

  private:
    bool count(bool text) {
        in_text_ = text;
        // Tested before counting, as in XmlBuilder::add(), so exactly limit_ nodes pass: with a
        // limit of 3, <a>t<b/></a> is read and a fourth node fails.
        if (nodes_ >= limit_) {
            fail(fmt::format("the XML holds more than {} nodes", limit_));
            return false;
        }
        ++nodes_;
        return true;
    }
    void fail(std::string text) {
        if (!error_) error_ = std::move(text);
        XML_StopParser(parser_, XML_FALSE);
    }

    XML_Parser parser_;
    std::size_t limit_;
    std::size_t depth_limit_;
    XmlEventSink& sink_;
    std::size_t nodes_ = 0;
    std::size_t depth_ = 0;
    bool in_text_ = false;
    std::optional<std::string> error_;
};

}  // namespace

std::expected<XmlDocument, std::string> read_xml(std::string_view text, std::size_t node_limit) {
    return read_xml(std::span(&text, 1), node_limit);
}

std::expected<XmlDocument, std::string> read_xml(std::span<const std::string_view> pieces,
                                                 std::size_t node_limit) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    std::expected<ParserPointer, std::string> parser = start_parser(size);
    if (!parser) return std::unexpected(parser.error());
    // Every node but a text run begins with "<", and text runs lie between
    // them: an upper bound that spares all regrowth of the node list, whose
    // unused reserve is never touched. Likewise every attribute has its "=".
    MarkupCounts counts;
    for (const std::string_view piece : pieces) {
        const MarkupCounts in_piece = count_markup(piece);
        counts.open_brackets += in_piece.open_brackets;
        counts.equals += in_piece.equals;
    }
    // <a>t<b/>u</a> has three "<", so room for 7 nodes is reserved and 4 are used. End tags also
    // count, which makes the bound generous.
    XmlBuilder builder(parser->get(), node_limit, 2 * counts.open_brackets + 1, counts.equals);
    XML_Parser raw = parser->get();
    XML_SetUserData(raw, &builder);
    XML_SetElementHandler(raw, &XmlBuilder::on_start, &XmlBuilder::on_end);
    XML_SetCharacterDataHandler(raw, &XmlBuilder::on_text);
    XML_SetCommentHandler(raw, &XmlBuilder::on_other);
    XML_SetProcessingInstructionHandler(raw, &XmlBuilder::on_instruction);
    XML_SetStartNamespaceDeclHandler(raw, &XmlBuilder::on_namespace);
    XML_SetStartDoctypeDeclHandler(raw, &XmlBuilder::on_doctype);
    // On failure the partly built document is dropped with the builder.
    if (auto parsed = parse_all(raw, pieces, builder.error()); !parsed) {
        return std::unexpected(parsed.error());
    }
    return builder.take();
}

std::expected<void, std::string> read_xml_events(std::string_view text, std::size_t node_limit,
                                                 std::size_t depth_limit, XmlEventSink& sink) {
    return read_xml_events(std::span(&text, 1), node_limit, depth_limit, sink);
}

std::expected<void, std::string> read_xml_events(std::span<const std::string_view> pieces,
                                                 std::size_t node_limit, std::size_t depth_limit,
                                                 XmlEventSink& sink) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    std::expected<ParserPointer, std::string> parser = start_parser(size);
    if (!parser) return std::unexpected(parser.error());
    XML_Parser raw = parser->get();
    // No namespace handler is set below, since the sink gets no declarations; expat still resolves
    // each element's URI.
    XmlEventRelay relay(raw, node_limit, depth_limit, sink);
    XML_SetUserData(raw, &relay);
    XML_SetElementHandler(raw, &XmlEventRelay::on_start, &XmlEventRelay::on_end);
    XML_SetCharacterDataHandler(raw, &XmlEventRelay::on_text);
    XML_SetCommentHandler(raw, &XmlEventRelay::on_other);
    XML_SetProcessingInstructionHandler(raw, &XmlEventRelay::on_instruction);
    XML_SetStartDoctypeDeclHandler(raw, &XmlEventRelay::on_doctype);
    return parse_all(raw, pieces, relay.error());
}

XmlNode XmlDocument::root() const { return root_ == kNone ? XmlNode{} : XmlNode(this, root_); }

std::vector<XmlNamespace> XmlNode::namespaces_in_scope() const {
    std::vector<XmlNamespace> scope;
    // Goes from the node outwards, so the first declaration seen for a prefix wins: with p bound
    // to "u" on the parent and "v" on the node, only "v" is listed. An emptied default namespace
    // is listed with an empty URI and hides an outer one. A default handle gives an empty list.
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
