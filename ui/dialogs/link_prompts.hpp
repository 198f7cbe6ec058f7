#pragma once
// The prompts that guard links leaving the document: a web or email
// address ("link_prompt") and a local PDF file ("remote_link_prompt").
// Nothing leaves the program in this edition: an accepted address only
// says so.
#include <string_view>

#include "ui/requests/prompt_records.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/links_disabled.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

inline constexpr float kLinkCardWidth = 460.0f;

// At least 7 bytes whose first 7 are "mailto:" in any ASCII case.
bool is_email_address(std::string_view address);

// Why an address's letters look suspicious, as the warning's source text;
// empty when they do not.
std::string_view address_script_warning(std::string_view address);

void draw_link_prompt(std::string_view title, std::string_view confirm_label, bool email,
                      std::string_view address, LinkSource source, PromptChoice& answer);
void draw_linked_pdf_prompt(const LinkedPdfRequest& prompt, PromptChoice& answer);

// The answer: takes the prompt out of the requests first.
void answer_external_link_prompt(Requests& requests, NoticeState& notice, PromptChoice answer);

// The steps of the prompt pass. The linked-PDF prompt only tells its answer
// (Unanswered while there is none).
void show_external_link_prompt(Requests& requests, NoticeState& notice, bool top_most);
PromptChoice show_linked_pdf_prompt(const Requests& requests, bool top_most);

}  // namespace ts::ui
