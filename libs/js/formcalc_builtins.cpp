#include <fmt/format.h>

#include "js/formcalc_eval.hpp"

namespace ts::js {

FcOutcome<FormCalcValue> call_builtin(FormCalcEvaluator&, std::string_view name,
                                      std::span<const FormCalcExprPtr>) {
    return std::unexpected(fmt::format("unknown function {}", name));
}

}  // namespace ts::js
