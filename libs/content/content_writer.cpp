#include "content/content_writer.hpp"

#include "cos/writer.hpp"

namespace ts::content {

void write_operation(const Operation& operation, cos::Bytes& out) {
    if (operation.inline_image) {
        write_inline_image(*operation.inline_image, out);
        return;
    }
    for (const cos::Object& operand : operation.operands) {
        cos::write_object(operand, out);
        out.push_back(' ');
    }
    out.insert(out.end(), operation.op.begin(), operation.op.end());
    out.push_back('\n');
}

cos::Bytes write_content(std::span<const Operation> operations) {
    cos::Bytes out;
    for (const Operation& operation : operations) write_operation(operation, out);
    return out;
}

}  // namespace ts::content
