#include "edit/content_wrapping.hpp"

#include <optional>
#include <string_view>

#include "content/content_parser.hpp"
#include "cos/stream.hpp"
#include "edit/layer_marker.hpp"
#include "edit/wrapper_streams.hpp"

namespace ts::edit {
namespace {

// The decoded streams joined as join_with_spaces joins them; decoded while
// joining so that the content is held once. Wrapper streams keep their own
// bytes for the pair test.
struct DecodedContent {
    content::JoinedContent joined;
    std::vector<std::optional<cos::Bytes>> wrap_bytes;  // set for streams marked Wrap
};

std::optional<DecodedContent> decode_entries(const cos::Document& document,
                                             std::span<const cos::Object> entries) {
    DecodedContent out;
    out.wrap_bytes.reserve(entries.size());
    out.joined.stream_ends.reserve(entries.size());
    std::size_t budget = kWrapDecodeBudget;
    for (const cos::Object& entry : entries) {
        const cos::SharedObject object = cos::resolve_object(document, entry);
        const cos::Stream* stream = object->as_stream();
        if (!stream) return std::nullopt;
        cos::PdfResult<cos::Bytes> data = cos::decode_stream(*stream, budget);
        if (!data || data->size() >= budget) return std::nullopt;
        budget -= data->size() + 1;
        const bool wrap = cos::dict_get_name(stream->dict, "TSMark") == kWrapMark;
        out.joined.bytes.insert(out.joined.bytes.end(), data->begin(), data->end());
        out.joined.bytes.push_back(' ');
        out.joined.stream_ends.push_back(out.joined.bytes.size());
        out.wrap_bytes.push_back(wrap ? std::optional<cos::Bytes>(std::move(*data)) : std::nullopt);
    }
    return out;
}

bool is_opener(const std::optional<cos::Bytes>& bytes) {
    return bytes && std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()) ==
                        kWrapOpener;
}

bool closes_path(std::string_view op) {
    return op == "B" || op == "F" || op == "S" || op == "b" || op == "f" || op == "n" ||
           op == "s" || op == "B*" || op == "b*" || op == "f*";
}
bool opens_path(std::string_view op) {
    return op == "W" || op == "c" || op == "h" || op == "l" || op == "m" || op == "v" ||
           op == "y" || op == "W*" || op == "re";
}

bool names_marked_content(const content::Operation& operation) {
    const auto& operands = operation.operands;
    if (operation.op == "BDC") {
        return operands.size() >= 2 && operands[operands.size() - 2].as_name();
    }
    if (operation.op == "BMC") return !operands.empty() && operands.back().as_name();
    return false;
}

class Walk {
  public:
    Walk(const DecodedContent& content, const std::vector<content::StreamFlags>& flags)
        : content_(content), flags_(flags) {}

    WrapAnalysis run(std::span<const content::Operation> operations) {
        std::optional<std::size_t> previous_end;
        for (const content::Operation& operation : operations) {
            const std::size_t start = content::content_stream_at(content_.joined, operation.start);
            const std::size_t end = content::content_stream_at(
                content_.joined,
                operation.end > operation.start ? operation.end - 1 : operation.start);
            if (at_clean_point() && (!previous_end || start > *previous_end) &&
                !flags_[start].starts_in_comment) {
                insert_at_ = start;
            }
            step(operation, start);
            previous_end = end;
        }
        if (in_text_ || path_open_ || error_ || !saves_.empty() || !marked_valid_) {
            return ContentUnbalanced{error_ ? 0 : saves_.size(), marked_depth_};
        }
        const bool last_in_comment = !flags_.empty() && flags_.back().ends_in_comment;
        return ContentAnalysed{drawn_ || last_in_comment || marked_depth_ > 0, insert_at_,
                               std::move(pairs_), marked_depth_};
    }

  private:
    bool at_clean_point() const {
        return saves_.empty() && marked_valid_ && marked_depth_ == 0 && !in_text_ && !path_open_ &&
               !drawn_;
    }

    void step(const content::Operation& operation, std::size_t start) {
        const std::string_view op = operation.op;
        if (op != "q" && op != "Q" && saves_.empty()) drawn_ = true;
        if (closes_path(op)) {
            path_open_ = false;
        } else if (opens_path(op)) {
            path_open_ = true;
        } else if (op == "q") {
            if (!operation.operands.empty() || saves_.size() >= kWrapMaxDepth) {
                error_ = true;
            } else {
                saves_.push_back(start);
            }
        } else if (op == "Q") {
            restore(operation, start);
        } else if (op == "BT") {
            if (in_text_) error_ = true;
            in_text_ = true;
        } else if (op == "ET") {
            if (!in_text_) error_ = true;
            in_text_ = false;
        } else if (names_marked_content(operation)) {
            if (!marked_valid_) return;
            if (marked_depth_ < kWrapMaxDepth) {
                ++marked_depth_;
            } else {
                marked_depth_ = 0;
                marked_valid_ = false;
            }
        } else if (op == "EMC") {
            if (marked_valid_ && marked_depth_ > 0) --marked_depth_;
        }
    }

    void restore(const content::Operation& operation, std::size_t start) {
        if (!operation.operands.empty() || saves_.empty()) {
            error_ = true;
            return;
        }
        const std::size_t opener = saves_.back();
        saves_.pop_back();
        const auto& wrap = content_.wrap_bytes;
        if (is_opener(wrap[opener]) && wrap[start] && is_wrap_closer(*wrap[start])) {
            pairs_.emplace_back(opener, start);
        }
    }

    const DecodedContent& content_;
    const std::vector<content::StreamFlags>& flags_;
    std::vector<std::size_t> saves_;
    std::size_t marked_depth_ = 0;
    bool marked_valid_ = true;
    bool in_text_ = false;
    bool path_open_ = false;
    bool error_ = false;
    bool drawn_ = false;
    std::size_t insert_at_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> pairs_;
};

}  // namespace

WrapAnalysis analyse_content_wrapping(const cos::Document& document,
                                      std::span<const cos::Object> entries) {
    if (entries.size() > kWrapMaxStreams) return ContentUnbalanced{};
    std::optional<DecodedContent> decoded = decode_entries(document, entries);
    if (!decoded) return ContentUnbalanced{};
    if (entries.empty()) return ContentAnalysed{};
    content::ParsedContent parsed =
        content::parse_content(decoded->joined.bytes, decoded->joined.stream_ends);
    if (parsed.error || parsed.skipped > 0 || parsed.operations.size() > kWrapMaxOperations) {
        return ContentUnbalanced{};
    }
    const std::vector<content::StreamFlags> flags =
        content::content_stream_flags(decoded->joined, parsed);
    return Walk(*decoded, flags).run(parsed.operations);
}

}  // namespace ts::edit
