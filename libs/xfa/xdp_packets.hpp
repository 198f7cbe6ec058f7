#pragma once
// The packets of an XDP text (template, datasets, config, localeSet, form,
// ...), found by their tags alone, so that one damaged packet leaves the
// others readable: each is handed to the XML reader on its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::xfa {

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
