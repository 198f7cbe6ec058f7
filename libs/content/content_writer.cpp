#include "content/content_writer.hpp"

#include "cos/writer.hpp"

namespace ts::content {

ContentResult<void> write_operation(const Operation& operation, cos::Bytes& out) {
    if (operation.inline_image) return write_inline_image(*operation.inline_image, out);
    // "a b R" reads back as a reference when a and b are written as integers
    // (a lone "-" reads as 0, a whole real is written whole), which would
    // hand the operands to the next operator. No content has an R
    // operator, and every reader drops the operands at an unknown one, so
    // leaving it out changes nothing a reader draws.
    if (operation.op == "R" && operation.operands.size() >= 2) return {};
    const std::size_t size = out.size();
    for (const cos::Object& operand : operation.operands) {
        if (!cos::write_object(operand, out)) {
            out.resize(size);
            return std::unexpected(ContentError::stream_operand());
        }
        out.push_back(' ');
    }
    out.insert(out.end(), operation.op.begin(), operation.op.end());
    out.push_back('\n');
    return {};
}

ContentResult<cos::Bytes> write_content(std::span<const Operation> operations) {
    cos::Bytes out;
    for (const Operation& operation : operations) {
        if (auto written = write_operation(operation, out); !written) {
            return std::unexpected(written.error());
        }
    }
    return out;
}

}  // namespace ts::content
