/*
 * Copies the operator text and takes over the operands; the other fields keep their defaults.
 */
#include "content/operation.hpp"

namespace ts::content {

Operation new_operation(std::string_view op, std::vector<cos::Object> operands) {
    Operation operation;
    operation.op = std::string(op);
    operation.operands = std::move(operands);
    return operation;
}

}  // namespace ts::content
