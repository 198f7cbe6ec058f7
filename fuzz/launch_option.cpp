// Random launch options against an App with one open tab: every answer is
// applied or refused with a text, and a refused option changes nothing the
// options write.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/app/launch_options.hpp"
#include "ui/files/document_opening.hpp"

namespace {

// Returns one App for the whole process. The static is initialised on the first call, so building
// and opening the five-page document is paid for once, and whatever applied options change carries
// over into later runs.
ts::ui::App& app_with_one_tab() {
    static ts::ui::App app = [] {
        ts::ui::App made = ts::ui::default_app();
        // The process id in the name keeps fuzzers running side by side from writing over each
        // other's file.
        const auto path = std::filesystem::temp_directory_path() /
                          ("tessolan-fuzz-launch-" + std::to_string(::getpid()) + ".pdf");
        const auto bytes =
            ts::render::fixtures::make_pdf(std::vector<ts::render::fixtures::TestPage>(
                5, {"/MediaBox [0 0 200 100]", "<< >>", "0 0 1 rg 20 20 100 50 re f"}));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before open_paths reads the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        ts::ui::open_paths(ts::ui::area_scope(made), path.string());
        // Removed before the check below, so that an abort there leaves no file behind.
        std::filesystem::remove(path);
        // view_state and the entry point call front() on the tabs, which is undefined on an empty
        // list.
        if (made.documents.tabs.empty()) std::abort();
        return made;
    }();
    return app;
}

// Puts the compared state into one string, so that two states can be tested with a single !=. The
// spaces keep neighbouring numbers apart: 1 and 23 would otherwise read the same as 12 and 3. The
// page selection enters by its count.
std::string view_state(const ts::ui::App& app) {
    const ts::ui::DocumentTab& tab = app.documents.tabs.front();
    return std::to_string(tab.view.current_page) + " " + std::to_string(tab.view.zoom) + " " +
           std::to_string(tab.view.view_rotation) + " " +
           std::to_string(tab.selected_pages.size()) + " " + std::to_string(tab.grid_zoom) + " " +
           std::to_string(app.user_settings.combine_zoom) + " " +
           std::to_string(static_cast<int>(app.workspace.page_tool.kind));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ts::ui::App& app = app_with_one_tab();
    app.documents.active_tab = 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is the option name and all after it the value: "a\nb\nc" gives name "a" and
    // value "b\nc". Without a line end the whole input is the name and the value is empty.
    const std::size_t split = input.find('\n');
    const std::string_view name = split == std::string_view::npos ? input : input.substr(0, split);
    const std::string_view value =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    // Taken anew for each input, since options applied in earlier runs may have moved the App away
    // from its first state.
    const std::string before = view_state(app);
    // A returned text means the option was refused; no value means it was applied, and then a
    // changed state is expected.
    if (const auto error = ts::ui::apply_launch_option(
            ts::ui::area_scope(app), ts::ui::launch_option_records(app), name, value)) {
        if (error->empty() || view_state(app) != before) std::abort();
    }
    // Holds after applied and refused options alike. Pages count from zero, so with five pages 4
    // is the last valid value and 5 aborts.
    if (app.documents.tabs.front().view.current_page >= app.documents.tabs.front().view.page_count)
        std::abort();
    // Keep the App small between runs.
    app.requests.dialog.reset();
    app.chrome.palette_query.clear();
    return 0;
}
