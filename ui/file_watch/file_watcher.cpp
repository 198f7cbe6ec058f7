/*
 * Keeps, for each document, the file version last known, the version last saved or loaded, and a
 * counter that rises with every registration. Registering writes them all, while the queries only
 * read the maps.
 */
#include "ui/file_watch/file_watcher.hpp"

#include <set>

namespace ts::ui {

namespace {

// Looks up without inserting, which indexing the map would do, and returns a copy that stays valid
// when the map changes.
template <typename Value>
std::optional<Value> find_in(const std::map<engine::DocumentId, Value>& map,
                             engine::DocumentId document) {
    const auto found = map.find(document);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::uint64_t watch_generation(const FileWatcher& watcher, engine::DocumentId document) {
    return find_in(watcher.generations, document).value_or(0);
}

std::optional<FileStamp> known_stamp(const FileWatcher& watcher, engine::DocumentId document) {
    return find_in(watcher.known_stamps, document);
}

std::uint64_t watch_document_file(FileWatcher& watcher, engine::DocumentId document,
                                  const std::optional<FileStamp>& stamp) {
    // Without a stamp the older ones stay in place, but the generation still rises.
    if (stamp) {
        watcher.known_stamps[document] = *stamp;
        watcher.saved_stamps[document] = *stamp;
    }
    // A new document's counter starts at zero, so its first registration returns 1.
    return ++watcher.generations[document];
}

bool file_changed_on_disk(const FileWatcher& watcher, engine::DocumentId document,
                          const std::string& path) {
    const auto saved = find_in(watcher.saved_stamps, document);
    if (!saved) return false;
    const auto now = read_path_stamp(path);
    // A file that is gone or has no stamp does not count as changed; only a readable, different
    // version does.
    return now && *now != *saved;
}

}  // namespace ts::ui
