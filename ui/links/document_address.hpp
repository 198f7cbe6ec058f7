#pragma once
// Addresses a document asks to open: checked, then held for the user's
// answer, one request at a time.
#include <string_view>

#include "ui/requests/prompt_records.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// "A link", "A button" or "A script", untranslated.
std::string_view who_asks(LinkSource who);

// Only complete web (http, https) and e-mail (mailto) addresses are held,
// trimmed, and only while neither link prompt waits (a later one is dropped
// unseen); the rest are refused with a notice naming who asked.
void check_document_address(Requests& requests, NoticeState& notice, std::string_view address,
                            LinkSource who);

}  // namespace ts::ui
