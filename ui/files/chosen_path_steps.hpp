#pragma once
// The two shapes of a file dialog's continuation: the first chosen path
// handed, with the data its command prepared, to the command's finishing
// step; and every chosen file read, stopping at the first that cannot be.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/files/chosen_files.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/requests/pick_actions.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// Runs `step(scope, data, first path)` once; the data is handed over, so a
// continuation copied by the dialog machinery still moves it.
template <class Data, class Step>
PickContinuation on_first_chosen_path(Data data, Step step) {
    auto held = std::make_shared<Data>(std::move(data));
    return [held, step](const AreaScope& scope, const std::vector<std::string>& paths) {
        if (paths.empty()) return;
        step(scope, std::move(*held), paths.front());
    };
}

// Every path read in order; the first failure shows its notice, naming
// the file as `shown` says, and nothing is handed on.
template <class Name>
std::optional<std::vector<ReadFile>> read_every_chosen_file(NoticeState& notice,
                                                            const std::vector<std::string>& paths,
                                                            Name shown) {
    std::vector<ReadFile> files;
    for (const std::string& path : paths) {
        auto bytes = read_local_file(path);
        if (!bytes) {
            set_status_message(notice, kCouldNotRead,
                               {{"name", shown(path)}, {"e", bytes.error()}});
            return std::nullopt;
        }
        files.push_back({path_file_name(path, ""), std::move(*bytes)});
    }
    return files;
}

}  // namespace ts::ui
