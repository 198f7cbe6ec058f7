#pragma once
// The assistant's one record: its window, the session's connection choices,
// the model list, the scope and question, the kept selection, the previewed
// request, the request in flight, the answer and the notice. Nothing here is
// saved; it lives on the interface thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "local_ai/chat_reply.hpp"
#include "local_ai/excerpts.hpp"
#include "local_ai/local_client.hpp"
#include "local_ai/request_worker.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_ai/assistant_workers.hpp"

namespace ts::ui {

inline constexpr std::size_t kMaxTokenCharacters = 4096;
inline constexpr std::size_t kMaxQuestionCharacters = 2000;

// The token field's own storage, sized for 4096 characters of up to four
// bytes: the text field edits it in place, so no other copy is made here.
struct TokenBuffer {
    std::array<char, kMaxTokenCharacters * 4 + 1> bytes{};
};

struct AssistantState {
    bool open = false;
    bool enabled = false;
    bool on_device = false;
    std::uint16_t port = 1234;
    TokenBuffer api_token;
    std::vector<std::string> models;
    std::string model;
    bool settings_open = false;
    std::optional<std::string> source_key;
    std::uint64_t scope = 0;
    // The suggested question, in the interface language the record starts in.
    std::string question = std::string(tr("Summarize the main points."));
    std::optional<local_ai::ContentSnapshot> snapshot;
    bool keep_snapshot = false;
    std::optional<local_ai::PreparedRequest> prepared;
    std::optional<local_ai::PendingRequest> pending;
    std::string sent_model;
    std::optional<local_ai::ChatAnswer> answer;
    bool show_answer = false;
    std::optional<std::string> status;
    // Tests make a thread start fail by throwing from it.
    std::function<void()> before_thread_start;
    // Last: dropped first, so every thread is cancelled and joined before
    // the rest of the record goes.
    AssistantWorkers workers;
};

}  // namespace ts::ui
