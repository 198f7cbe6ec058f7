#pragma once
// The documents open when the settings were last saved, as the settings
// record keeps them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ts::ui {

inline constexpr std::size_t kMaxSessionFiles = 64;

struct SessionFile {
    std::string path;
    std::uint64_t page = 0;
    friend bool operator==(const SessionFile&, const SessionFile&) = default;
};

struct LastSession {
    std::vector<SessionFile> files;     // tab order
    std::optional<std::string> active;  // path of the active tab's document
    friend bool operator==(const LastSession&, const LastSession&) = default;
};

}  // namespace ts::ui
