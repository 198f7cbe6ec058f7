#include "xfa/xdp_packets.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>

#include "xfa/xml_reader.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {

namespace {

constexpr std::size_t kMaxXmlDepth = 1024;
constexpr std::size_t kDataNodeLimit = 1'000'000;
// Open elements kept while scanning; deeper ones are passed over, and
// their packet's own reader refuses them.
constexpr std::size_t kMaxScanDepth = kMaxXmlDepth + 2;

std::string_view local_part(std::string_view qualified) {
    const std::size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The end of `from`'s construct: just after `closing`, or npos.
std::size_t after(std::string_view text, std::size_t from, std::string_view closing) {
    const std::size_t at = text.find(closing, from);
    return at == std::string_view::npos ? at : at + closing.size();
}

struct Tag {
    std::string_view name;
    std::size_t end = 0;  // just after ">", or npos when the tag runs off the end
    bool self_closing = false;
};

// The tag whose name starts at `name_at`; quoted values may hold ">".
Tag read_tag(std::string_view text, std::size_t name_at) {
    Tag tag;
    std::size_t i = name_at;
    while (i < text.size() && !is_white(text[i]) && text[i] != '>' && text[i] != '/') ++i;
    tag.name = text.substr(name_at, i - name_at);
    char last = 0;
    char quote = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            tag.end = i + 1;
            tag.self_closing = last == '/';
            return tag;
        } else if (!is_white(c)) {
            last = c;
        }
    }
    tag.end = std::string_view::npos;
    return tag;
}

// Reading for the check alone: the events go nowhere.
class NoSink final : public XmlEventSink {
  public:
    void start_element(std::string_view, std::string_view) override {}
    void end_element() override {}
    void text(std::string_view) override {}
    void other() override {}
};

std::optional<std::string> refusal(std::string_view packet) {
    const std::size_t depth = xml_nesting_depth(packet);
    if (depth > kMaxXmlDepth) {
        return fmt::format("it nests XML elements {} deep, past the {} the reader accepts", depth,
                           kMaxXmlDepth);
    }
    NoSink sink;
    std::expected<void, std::string> read =
        read_xml_events(packet, kDataNodeLimit, kMaxXmlDepth, sink);
    if (!read) return std::move(read.error());
    return std::nullopt;
}

}  // namespace

std::vector<std::string_view> XdpPacketPieces::pieces() const {
    std::vector<std::string_view> out;
    for (const std::string_view piece : {root_start_tag, packet, std::string_view(root_end_tag)})
        if (!piece.empty()) out.push_back(piece);
    return out;
}

std::string XdpPacketPieces::joined() const {
    std::string out;
    out.reserve(root_start_tag.size() + packet.size() + root_end_tag.size());
    out += root_start_tag;
    out += packet;
    out += root_end_tag;
    return out;
}

// One pass over the tags. An end tag closes the nearest open element of
// its name and every element left open inside it; an end tag that matches
// nothing open is passed over. So a packet with a stray or missing end tag
// still ends where its own end tag stands.
XdpPacketIndex::XdpPacketIndex(std::string_view text) : text_(text) {
    std::vector<std::string_view> open;
    // Counted apart from `open`, which keeps a bounded number of names.
    std::size_t depth = 0;
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        std::size_t next = std::string_view::npos;
        if (rest.starts_with("<!--")) {
            next = after(text, i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            next = after(text, i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            next = after(text, i + 2, "?>");
        } else if (rest.starts_with("<!")) {
            next = after(text, i + 2, ">");
        } else if (rest.starts_with("</")) {
            const Tag tag = read_tag(text, i + 2);
            next = tag.end;
            if (next != std::string_view::npos && depth > 0) --depth;
            for (std::size_t k = open.size(); k-- > 0;) {
                if (open[k] != tag.name) continue;
                open.resize(k);
                if (k == 1 && !packets_.empty() && packets_.back().end == 0) {
                    packets_.back().end = next == std::string_view::npos ? text.size() : next;
                }
                break;
            }
            if (!root_name_.empty() && open.empty()) break;  // the root closed
        } else {
            const Tag tag = read_tag(text, i + 1);
            next = tag.end;
            if (root_name_.empty()) {
                root_name_ = tag.name;
                root_local_name_ = local_part(tag.name);
                if (root_local_name_ != "xdp" || tag.self_closing) break;
                if (next == std::string_view::npos) break;
                root_start_tag_ = text.substr(i, next - i);
            } else if (open.size() == 1) {
                packets_.push_back({local_part(tag.name), i, 0, 1});
                if (tag.self_closing) {
                    packets_.back().end = next == std::string_view::npos ? text.size() : next;
                }
            }
            if (!packets_.empty() && packets_.back().end == 0)
                packets_.back().depth = std::max(packets_.back().depth, depth);
            if (!tag.self_closing && next != std::string_view::npos) ++depth;
            // Elements past the depth are not kept: an end tag further out
            // still closes what it names.
            if (!tag.self_closing && open.size() < kMaxScanDepth) open.push_back(tag.name);
        }
        if (next == std::string_view::npos) break;
        i = next;
    }
    // A packet whose end tag is missing runs to the end of the text.
    if (!packets_.empty() && packets_.back().end == 0) packets_.back().end = text.size();
}

XdpPacketPieces XdpPacketIndex::pieces_of(const Packet& packet) const {
    return XdpPacketPieces{root_start_tag_, text_.substr(packet.begin, packet.end - packet.begin),
                           "</" + std::string(root_name_) + ">", packet.depth + 1};
}

std::optional<XdpPacketPieces> XdpPacketIndex::find(std::string_view local_name) const {
    if (root_start_tag_.empty()) {
        if (root_local_name_ == local_name)
            return XdpPacketPieces{{}, text_, {}, xml_nesting_depth(text_)};
        return std::nullopt;
    }
    for (const Packet& packet : packets_) {
        if (packet.local_name == local_name) return pieces_of(packet);
    }
    return std::nullopt;
}

std::optional<std::string> xdp_packet_text(std::string_view xdp_text, std::string_view local_name) {
    std::optional<XdpPacketPieces> packet = XdpPacketIndex(xdp_text).find(local_name);
    if (!packet) return std::nullopt;
    return packet->joined();
}

std::vector<std::string> unreadable_data_packets(std::string_view xdp_text) {
    static constexpr std::array<std::string_view, 4> kDataPackets = {"datasets", "config",
                                                                     "localeSet", "form"};
    const XdpPacketIndex index(xdp_text);
    std::vector<std::string> reasons;
    for (const XdpPacketIndex::Packet& packet : index.packets()) {
        if (std::find(kDataPackets.begin(), kDataPackets.end(), packet.local_name) ==
            kDataPackets.end())
            continue;
        if (std::optional<std::string> refused = refusal(index.pieces_of(packet).joined())) {
            reasons.push_back(fmt::format("the {} packet: {}", packet.local_name, *refused));
        }
    }
    return reasons;
}

std::optional<std::string> unreadable_data_note(std::string_view xdp_text) {
    const std::vector<std::string> reasons = unreadable_data_packets(xdp_text);
    if (reasons.empty()) return std::nullopt;
    return fmt::format("the form's data could not be read: {}", fmt::join(reasons, "; "));
}

}  // namespace ts::xfa
