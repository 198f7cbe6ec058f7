#pragma once
// Pictures taken from files for stamps and watermarks, list-box values given
// as lines, and a session's XFA bookkeeping after an edit.
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "engine/picture_source.hpp"
#include "forms/field_model.hpp"

namespace ts::engine {

// A PDF holds "%PDF-" within its first 1024 bytes.
bool looks_like_pdf_file(const cos::Bytes& bytes);

// The file becomes one XObject of the document: a page of a PDF as a Form
// XObject, anything else as an image.
std::expected<PlacedPicture, EngineError> picture_file_as_xobject(cos::Document& document,
                                                                  const PictureSource& source);

// The value of the next non-blank line of `rest` (which advances): the
// trimmed line as find_named_entry maps it over the options. Nothing when
// the lines are used up.
std::optional<std::string> next_option_line(std::string_view& rest,
                                            std::span<const forms::FieldOption> options);

// Brings xfa_layout, script_session and xfa_notes in line with the session's
// editable document.
void update_xfa_state(Session& session);

}  // namespace ts::engine
