/*
 * Titles a document with its stored file name, unchanged.
 */
#include "ui/standins/chrome_calls.hpp"


namespace ts::ui {

std::string document_title(const engine::Session& session) { return session.file_name; }

}  // namespace ts::ui
