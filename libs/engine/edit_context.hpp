#pragma once
// What the apply step hands the edit executor beside the document, and reads
// back after it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/adapters/xfa.hpp"
#include "engine/session_records.hpp"
#include "forms/field_scripts.hpp"

namespace ts::engine {

// The state form scripts carry between runs.
struct ScriptFocus {
    std::uint64_t node = 0;
    std::uint32_t field = 0;
};

struct CalendarDate {
    std::int64_t year = 1970;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
};

struct EditContext {
    ScriptEffects script_requests;
    std::vector<std::string> xfa_removed;
    std::vector<std::pair<std::string, std::string>> renamed_fields;
    std::vector<std::string> refused_imports;
    // What Apply redactions removed whole though its marks covered it only
    // in part, as its result names each (RedactionReport::removed_whole).
    std::vector<std::string> removed_whole;
    // What a text edit tells the user about how it wrote the text (another
    // font, spaces as word gaps).
    std::optional<std::string> edit_note;
    // The names of the fields form field detection created.
    std::vector<std::string> detected_fields;
    // The runner handed to the edits that run field scripts; without one the
    // pass-through runner serves, which answers every script the same way.
    std::optional<forms::FieldScriptRunner> script_host;
    std::optional<std::string> now_pdf_date;
    std::shared_ptr<const XfaTemplate> script_session;
    // The session's XFA data write memo, read and updated by the edit.
    std::optional<cos::Reference> data_write_memo;
    std::uint64_t page_count = 0;
    std::string file_name;  // the title form scripts see
    CalendarDate today;
    std::uint64_t seed = 0;
    std::uint64_t counter = 0;
    ScriptFocus focus;
    // The form's scripts may run for this edit; set when one ran too long.
    bool scripts_allowed = false;
    bool scripts_abandoned = false;
};

}  // namespace ts::engine
