#pragma once
// What the small modal prompts wait on, and the answers their cards give.
#include <cstdint>
#include <string>

#include "engine/engine.hpp"
#include "ui/open_worker/open_worker.hpp"

namespace ts::ui {

// Who in a document asked to open an address.
enum class LinkSource : std::uint8_t { Link = 0, Button = 1, Script = 2 };

// A checked http, https or mailto address waiting for the user's yes.
struct ExternalLinkRequest {
    std::string address;
    LinkSource who = LinkSource::Link;
};

// A local PDF that a followed link names, waiting for the user's yes.
struct LinkedPdfRequest {
    std::string path;
    LinkedDestination destination;
    engine::DocumentId source = 0;  // the document holding the link
};

// The answer of a password prompt's window.
enum class PromptResult : std::uint8_t { Confirm = 0, Cancel = 1, Open = 2 };

// The save prompt's answer slot.
enum class SaveAnswer : std::uint8_t { DontSave = 0, Save = 1, Cancel = 2, Unanswered = 3 };

// The answer slot of the link and full-screen prompts.
enum class PromptChoice : std::uint8_t { Decline = 0, Accept = 1, Unanswered = 2 };

}  // namespace ts::ui
