// The stored redaction preferences: any JSON text gives a record within its
// ranges or none, never a crash, and a record written and read back is the
// same record.
#include "ui/redact_ui/redact_prefs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::ui;
    const auto tree = parse_json_tree({reinterpret_cast<const char*>(data), size});
    if (!tree) return 0;
    const std::optional<RedactPrefs> prefs = read_redact_prefs(*tree);
    if (!prefs) {
        if (tree->as_object()) std::abort();
        return 0;
    }
    if (!(prefs->size >= 0 && prefs->size <= 400) || !(prefs->opacity >= 0 && prefs->opacity <= 1))
        std::abort();
    const RedactionCodeSet& set = redaction_code_set(*prefs);
    for (const std::string& code : prefs->codes)
        if (std::find(set.codes.begin(), set.codes.end(), code) == set.codes.end()) std::abort();
    const auto again = parse_json_tree(write_redact_prefs(*prefs).dump());
    if (!again || read_redact_prefs(*again) != prefs) std::abort();
    return 0;
}
