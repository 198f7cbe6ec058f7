#include "xfa/datasets.hpp"

#include <vector>

#include "xfa/xdp_packets.hpp"
#include "xfa/xml_reader.hpp"

namespace ts::xfa {

namespace {

constexpr std::size_t kMaxXmlDepth = 1024;
constexpr std::size_t kMaxDataDepth = 64;

// Builds the data tree straight from the reader's events: the datasets of
// a form can be large, and a tree of XML nodes first would cost more than
// the parse itself.
class DataTreeSink final : public XmlEventSink {
  public:
    void start_element(std::string_view, std::string_view local_name) override {
        ++depth_;
        if (!open_.empty()) {
            Open& parent = open_.back();
            parent.leading = false;
            XfaDataNode* node = nullptr;
            if (parent.node != nullptr && parent.data_depth < kMaxDataDepth) {
                std::vector<XfaDataNode>& siblings = parent.node->children;
                // Groups mostly hold a few values: one allocation, not three.
                if (siblings.empty()) siblings.reserve(4);
                node = &siblings.emplace_back();
                node->name = std::string(local_name);
            }
            open_.push_back({node, parent.node, parent.data_depth + 1, true});
        } else if (!data_ && !searching_ended_) {
            if (datasets_depth_ == 0 && local_name == "datasets") {
                datasets_depth_ = depth_;
            } else if (datasets_depth_ != 0 && depth_ == datasets_depth_ + 1 &&
                       local_name == "data") {
                data_.emplace().name = std::string(local_name);
                open_.push_back({&*data_, nullptr, 0, true});
            }
        }
    }

    void end_element() override {
        if (!open_.empty()) open_.pop_back();
        if (depth_ == datasets_depth_ && !data_) searching_ended_ = true;
        --depth_;
    }

    // An element's text is its own character data and the leading text of
    // each child element, in order.
    void text(std::string_view piece) override {
        if (open_.empty()) return;
        const Open& at = open_.back();
        if (at.node != nullptr) at.node->text += piece;
        if (at.leading && at.owner != nullptr) at.owner->text += piece;
    }

    void other() override {
        if (!open_.empty()) open_.back().leading = false;
    }

    // Only the first datasets element counts.
    std::optional<XfaDataNode> take() { return std::move(data_); }

  private:
    struct Open {
        XfaDataNode* node;   // null below the depth kept
        XfaDataNode* owner;  // takes this element's leading text
        std::size_t data_depth;
        bool leading;  // no markup seen inside the element yet
    };
    std::optional<XfaDataNode> data_;
    std::vector<Open> open_;
    std::size_t depth_ = 0;
    std::size_t datasets_depth_ = 0;
    bool searching_ended_ = false;
};

}  // namespace

std::optional<XfaDataNode> parse_xfa_datasets(std::string_view text) {
    // The datasets packet alone: a damaged template or config packet leaves
    // the data readable.
    const std::optional<XdpPacketPieces> packet = XdpPacketIndex(text).find("datasets");
    const std::vector<std::string_view> pieces =
        packet ? packet->pieces() : std::vector<std::string_view>{text};
    DataTreeSink sink;
    if (!read_xml_events(pieces, kDatasetsNodeLimit, kMaxXmlDepth, sink)) return std::nullopt;
    return sink.take();
}

}  // namespace ts::xfa
