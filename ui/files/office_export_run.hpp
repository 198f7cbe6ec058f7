#pragma once
// An export to an office format running on a thread of its own: the thread
// counts the pages it has done and leaves the file's bytes (or why not) in
// its slot; the frame then asks where to save them.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "cos/object.hpp"
#include "engine/engine_error.hpp"
#include "engine/office_export.hpp"

namespace ts::ui {

class ShellContext;

struct OfficeExportSlot {
    std::mutex lock;
    std::size_t done = 0;
    std::size_t total = 0;
    std::optional<std::expected<cos::SharedBytes, engine::EngineError>> result;
};

// Destroying a run stops its export after the page it is on and waits for
// the thread.
struct OfficeExportRun {
    std::string base_name;  // of the suggested file name
    std::uint8_t format = 0;
    std::shared_ptr<OfficeExportSlot> slot = std::make_shared<OfficeExportSlot>();
    std::jthread thread;
};

// Starts the export of the job; the shell is woken after each page and at
// the end. Fails only when no thread can be started.
std::expected<OfficeExportRun, std::string> start_office_export(engine::OfficeExportJob job,
                                                                std::uint8_t format,
                                                                std::string base_name,
                                                                std::weak_ptr<ShellContext> shell);

}  // namespace ts::ui
