#pragma once
// The packets of an XDP text (template, datasets, config, localeSet, form,
// ...), found by their tags alone, so that one damaged packet leaves the
// others readable: each is handed to the XML reader on its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::xfa {

// A packet as the XML reader reads it, in pieces that make one text: the
// XDP root's start tag, the packet, and the root's end tag. The views point
// into the XDP text.
struct XdpPacketPieces {
    std::string_view root_start_tag;  // empty for a text that is the packet alone
    std::string_view packet;
    std::string root_end_tag;
    // How deep the joined text nests its elements, as xml_nesting_depth
    // counts them in well-formed XML.
    std::size_t nesting_depth = 0;
    // The pieces in order, empty ones left out.
    std::vector<std::string_view> pieces() const;
    std::string joined() const;
};

// The packets of one scan of the text; the text must outlive the index.
class XdpPacketIndex {
  public:
    explicit XdpPacketIndex(std::string_view xdp_text);
    // The first packet with that local name, as xdp_packet_text gives it.
    std::optional<XdpPacketPieces> find(std::string_view local_name) const;

    struct Packet {
        std::string_view local_name;
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t depth = 0;  // its own element counts 1
    };
    // The children of an XDP root, in order.
    const std::vector<Packet>& packets() const { return packets_; }
    XdpPacketPieces pieces_of(const Packet& packet) const;

  private:
    std::string_view text_;
    std::string_view root_start_tag_;  // empty when the root is no XDP element
    std::string_view root_name_;       // the root's qualified name
    std::string_view root_local_name_;
    std::vector<Packet> packets_;
};

// The first packet with that local name as an XML text of its own: the
// packet inside a copy of the XDP root's start tag, whose namespace
// declarations it may use. An XDP text that is a packet alone is returned
// whole when its top element has the name. Nothing when there is no such
// packet.
std::optional<std::string> xdp_packet_text(std::string_view xdp_text, std::string_view local_name);

// The packets that hold the form's data and settings (datasets, config,
// localeSet, form) and that the XML reader refuses, each as "the {name}
// packet: {reason}", in the order of the text.
std::vector<std::string> unreadable_data_packets(std::string_view xdp_text);

// "the form's data could not be read: {}" with the packets' reasons joined
// by "; ", or nothing when every data packet reads.
std::optional<std::string> unreadable_data_note(std::string_view xdp_text);

}  // namespace ts::xfa
