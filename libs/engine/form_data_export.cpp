/*
 * Turns the form data of an open document into the bytes of one data file. The export looks up the
 * session, takes a copy of its parsed document or loads one from the stored file bytes, and then
 * lets write_data pick the writer by format and form kind. Work happens on that local document, so
 * the session is only read. Failures come back as EngineError values, and exceptions from the
 * writers are turned into such values too.
 */
#include "engine/form_data_export.hpp"

#include <exception>
#include <string>

#include "cos/open.hpp"
#include "xfa/data_export.hpp"
#include "xfdf/fdf_writer.hpp"
#include "xfdf/plain_writers.hpp"
#include "xfdf/xfdf_writer.hpp"

namespace ts::engine {

namespace {

using Kind = EngineError::Kind;
using xfdf::FormDataFormat;

// Stream data a reloaded document may decode.
constexpr std::uint64_t kReloadDecodeLimit = 1073741824;

// Gives loader and writer failures one kind; an unknown id and a refused XDP use other kinds.
std::unexpected<EngineError> write_failed(std::string text) {
    return std::unexpected(EngineError::with_text(Kind::WriteFailed, std::move(text)));
}

cos::Bytes text_bytes(const std::string& text) { return cos::Bytes(text.begin(), text.end()); }

// Expects XDP of a form without XFA to be refused by the caller; here it would fall through to the
// plain writer.
std::expected<cos::Bytes, EngineError> write_data(const cos::Document& document,
                                                  FormDataFormat format, bool xfa_form,
                                                  bool comments, bool fields,
                                                  const std::string& name) {
    switch (format) {
        case FormDataFormat::Xfdf:
            return text_bytes(xfdf::export_xfdf(document, comments, fields, name));
        case FormDataFormat::Fdf: {
            auto written = xfdf::export_fdf(document, comments, fields, name);
            if (!written) return write_failed(xfdf::display_form_data_error(written.error()));
            return std::move(*written);
        }
        case FormDataFormat::Xml:
        case FormDataFormat::Xdp:
            // Without XFA data the XML format leaves the switch and is written from the form
            // fields below.
            if (xfa_form) {
                auto written = xfa::export_xfa_data(document, format == FormDataFormat::Xdp, name);
                if (!written) return write_failed(written.error().message());
                return text_bytes(*written);
            }
            break;
        // These formats take the plain writer even when the form has XFA.
        case FormDataFormat::Csv:
        case FormDataFormat::Text:
        case FormDataFormat::Unknown:
            break;
    }
    return text_bytes(xfdf::export_plain_form_data(document, format));
}

}  // namespace

bool is_xfa_form(const Session& session) {
    // Tests only that the optional is set: whatever value it holds, the form counts as XFA.
    return session.structure.inspected.xfa_needs_rendering.has_value();
}

std::expected<cos::Bytes, EngineError> export_form_data(Engine& engine, DocumentId id,
                                                        FormDataFormat format,
                                                        bool include_comments,
                                                        bool include_fields) {
    const Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    std::optional<cos::Document> document = session->document;
    if (!document) {
        // The loaded document is not stored in the session, so each export of such a session
        // parses the file again.
        auto loaded = cos::load_document(session->file_bytes,
                                         cos::OpenCredentials::password(session->password),
                                         kReloadDecodeLimit);
        if (!loaded) return write_failed(loaded.error().message());
        document = std::move(*loaded);
    }
    const bool xfa_form = is_xfa_form(*session);
    if (format == FormDataFormat::Xdp && !xfa_form)
        return std::unexpected(EngineError::with_text(Kind::Message, std::string(kXdpNeedsXfa)));
    // A writer that throws fails this export alone.
    try {
        return write_data(*document, format, xfa_form, include_comments, include_fields,
                          session->file_name);
    } catch (const std::exception& error) {
        return write_failed(error.what());
    } catch (...) {
        return write_failed("unknown error");
    }
}

}  // namespace ts::engine
