// Parses arbitrary text as an XFA datasets packet, checks its data packets
// one by one, and walks paths split from the text through the data: every
// failure must give nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xfa/datasets.hpp"
#include "xfa/som_path.hpp"
#include "xfa/xdp_packets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)xfa::unreadable_data_note(text);
    const std::optional<xfa::XfaDataNode> tree = xfa::parse_xfa_datasets(text);
    if (!tree) return 0;
    const std::vector<xfa::SomSegment> path = xfa::split_som_path(text.substr(0, 256));
    (void)xfa::data_text_at_path(*tree, path);
    (void)xfa::count_nodes_at_path(*tree, path, "a");
    return 0;
}
