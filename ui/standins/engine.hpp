#pragma once
// Stand-in for the document engine's session list until the engine's
// sessions land: the fields the shell reads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ts::ui {

using DocumentId = std::uint64_t;

struct Session {
    DocumentId id = 0;
    std::string file_name;
    std::optional<std::string> path;
    std::size_t annotation_count = 0;
    std::size_t bookmark_count = 0;
    std::size_t form_field_count = 0;
    std::size_t layer_count = 0;
    std::size_t attachment_count = 0;
    bool has_signed_signature = false;
    std::vector<std::string> page_labels;  // one per page
};

struct Engine {
    std::vector<Session> sessions;
    // The members the settings record reads and writes.
    std::optional<std::string> date_pattern;        // none: "m/d/yyyy"
    std::optional<std::string> date_language;       // none: the default
    std::vector<std::string> trusted_certificates;  // PEM text
    std::uint8_t javascript_enabled = 0;            // document scripts stay off

    const Session* find(DocumentId id) const {
        for (const Session& session : sessions) {
            if (session.id == id) return &session;
        }
        return nullptr;
    }
};

}  // namespace ts::ui
