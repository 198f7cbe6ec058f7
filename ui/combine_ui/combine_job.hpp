#pragma once
// Combining the list: the entries that can be read go, in list order with
// their page ranges and passwords, to the engine on a worker thread; the
// frame takes the combined PDF when it is ready.
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/derived_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

class ShellContext;

// What the engine is given: one source per entry that is not unreadable.
struct CombineRequest {
    std::vector<engine::CombineInput> sources;
    std::vector<std::uint64_t> source_ids;
    std::vector<std::optional<std::string>> passwords;
    std::uint64_t files = 0;  // distinct source ids
};
CombineRequest combine_request(const CombineState& combine);

// Starts the combine (nothing when no entry can be read or one runs);
// `inline_run` does the work on this thread, for a program without a window.
void combine_listed_files(CombineState& combine, Documents& documents, NoticeState& notice,
                          const std::weak_ptr<ShellContext>& shell, bool inline_run);

struct FinishedCombine {
    std::uint64_t files = 0;
    std::expected<cos::SharedBytes, engine::EngineError> result;
};
// The finished combine, once; the job is gone afterwards.
std::optional<FinishedCombine> take_finished_combine(CombineState& combine);

}  // namespace ts::ui
