/*
 * Refuses to run a form's opening scripts: the caller gets an error text and no ScriptRun,
 * whatever the document or template holds.
 */
#include "engine/adapters/xfa.hpp"

namespace ts::engine {

std::expected<ScriptRun, std::string> run_scripts_on_open(const cos::Document&, const XfaTemplate&,
                                                          const cos::SharedBytes&) {
    return std::unexpected("not available yet");
}

}  // namespace ts::engine
