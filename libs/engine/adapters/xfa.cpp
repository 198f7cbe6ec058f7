#include "engine/adapters/xfa.hpp"

namespace ts::engine {

namespace {
constexpr const char* kNotAvailable = "not available yet";
}  // namespace

std::expected<LaidOutForm, std::string> lay_out_xfa(const cos::Document&) {
    return std::unexpected(kNotAvailable);
}

std::expected<AppliedData, std::string> apply_xfa_data(const cos::Document&) {
    return std::unexpected(kNotAvailable);
}

std::expected<ScriptRun, std::string> run_scripts_on_open(const cos::Document&, const XfaTemplate&,
                                                          const cos::SharedBytes&) {
    return std::unexpected(kNotAvailable);
}

std::expected<std::vector<std::string>, std::string> write_xfa_data(cos::Document&) {
    return std::vector<std::string>{};
}

}  // namespace ts::engine
