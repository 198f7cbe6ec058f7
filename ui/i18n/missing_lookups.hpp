#pragma once
// With TESSOLAN_I18N_MISSING set to a file path, every text the interface
// looks up and the current catalog lacks is appended to that file once, as
// "context<TAB>source" in the catalogs' escapes. In English, which has no
// catalog, that is every text looked up: tools/i18n_sources.py --seen merges
// them into the list of sources.
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace ts::ui {

// One file the lookups are appended to, each (context, source) once.
class MissingLookupFile {
  public:
    explicit MissingLookupFile(const std::string& path);
    ~MissingLookupFile();
    MissingLookupFile(const MissingLookupFile&) = delete;
    MissingLookupFile& operator=(const MissingLookupFile&) = delete;

    void record(std::string_view context, std::string_view source);

  private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::set<std::pair<std::string, std::string>, std::less<>> written_;
};

// True when TESSOLAN_I18N_MISSING names a file; read once per process.
bool missing_lookups_recorded();
void record_missing_lookup(std::string_view context, std::string_view source);

}  // namespace ts::ui
