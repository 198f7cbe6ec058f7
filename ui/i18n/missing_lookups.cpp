/*
 * Appends each text that found no translation to a file, one escaped line per distinct pair of
 * context and source. The free functions share one recorder, created on the first call and null
 * when its variable is unset or empty. Inside it, one mutex covers both the set of pairs already
 * seen and the writes.
 */
#include "ui/i18n/missing_lookups.hpp"

#include <cstdlib>

namespace ts::ui {

namespace {

std::string catalog_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Doubling the backslash keeps a literal backslash followed by n distinct from an escaped
        // line break.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

// Never freed: lookups run on every thread until the process ends.
MissingLookupFile* process_missing_lookup_file() {
    static MissingLookupFile* const instance = []() -> MissingLookupFile* {
        const char* path = std::getenv("TESSOLAN_I18N_MISSING");
        if (path == nullptr || *path == '\0') return nullptr;
        return new MissingLookupFile(path);
    }();
    return instance;
}

}  // namespace

MissingLookupFile::MissingLookupFile(const std::string& path)
    : file_(std::fopen(path.c_str(), "a")) {}

MissingLookupFile::~MissingLookupFile() {
    if (file_ != nullptr) std::fclose(file_);
}

void MissingLookupFile::record(std::string_view context, std::string_view source) {
    if (file_ == nullptr || source.empty()) return;
    const std::lock_guard lock(mutex_);
    // The insertion is the duplicate test: a second ("theme", "Dark") is refused and nothing is
    // written.
    if (!written_.emplace(std::string(context), std::string(source)).second) return;
    const std::string line = catalog_escaped(context) + "\t" + catalog_escaped(source) + "\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    // The process-wide recorder is never destroyed, so no fclose would write out buffered lines.
    std::fflush(file_);
}

bool missing_lookups_recorded() { return process_missing_lookup_file() != nullptr; }

void record_missing_lookup(std::string_view context, std::string_view source) {
    if (MissingLookupFile* file = process_missing_lookup_file()) file->record(context, source);
}

}  // namespace ts::ui
