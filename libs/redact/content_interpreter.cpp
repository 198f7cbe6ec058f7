#include "redact/content_interpreter.hpp"

#include <algorithm>

#include "content/content_parser.hpp"
#include "content/content_writer.hpp"
#include "content/joined_content.hpp"
#include "cos/writer.hpp"
#include "redact/hidden_sections.hpp"
#include "redact/interpreter.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact {
namespace {

using content::Operation;
using detail::Interpreter;

// Setting up a form's pass costs about as much as this many operations.
constexpr std::uint64_t kFormCallCost = 100;

// Whether `value` holds a real that the writer writes as another value.
bool written_otherwise(const cos::Object& value) {
    if (const double* real = value.as_real()) {
        const cos::Object written = cos::real_as_written(*real);
        return !written.as_real() || *written.as_real() != *real;
    }
    if (const cos::Array* array = value.as_array())
        return std::ranges::any_of(*array, written_otherwise);
    if (const cos::Dictionary* dict = value.as_dict())
        return std::ranges::any_of(
            dict->entries, [](const cos::DictEntry& e) { return written_otherwise(e.value); });
    return false;
}

void read_as_written(cos::Object& value) {
    if (const double* real = value.as_real()) {
        value = cos::real_as_written(*real);
    } else if (cos::Array* array = value.as_array()) {
        for (cos::Object& item : *array) read_as_written(item);
    } else if (cos::Dictionary* dict = value.as_dict()) {
        for (cos::DictEntry& entry : dict->entries) read_as_written(entry.value);
    }
}

// Every real is interpreted as a rewritten stream will hold it: one that no
// reader takes (not finite, past a float's range, below its least) would
// otherwise place text or paths here where the written page does not, and
// the count over the written page would find what this pass let stay.
void read_operands_as_written(std::vector<Operation>& operations) {
    for (Operation& op : operations)
        for (cos::Object& operand : op.operands)
            if (written_otherwise(operand)) read_as_written(operand);
}

// Each operation goes whole into the last stream it touches; streams it
// spans are all written anew.
std::vector<std::vector<Operation>> assign_to_streams(std::vector<Operation> operations,
                                                      const content::JoinedContent& joined,
                                                      std::vector<detail::StreamOutput>& outputs) {
    std::vector<std::vector<Operation>> per_stream(joined.stream_ends.size());
    for (Operation& op : operations) {
        const std::size_t first = content::content_stream_at(joined, op.start);
        const std::size_t last = content::content_stream_at(joined, op.end == 0 ? 0 : op.end - 1);
        if (first != last) {
            for (std::size_t i = first; i <= last; ++i) outputs[i].changed = true;
        }
        per_stream[last].push_back(std::move(op));
    }
    return per_stream;
}

void interpret(Interpreter& in, Operation op) {
    const std::string_view name = op.op;
    if (detail::is_path_construction(name)) return detail::add_to_path(in, std::move(op));
    if (detail::is_path_painting(name)) return detail::paint_path(in, std::move(op));
    detail::flush_path(in);
    if (name == "sh") return detail::redact_shading(in, std::move(op));
    if (name == "BI") return detail::redact_inline_image(in, std::move(op));
    if (name == "Do") return detail::redact_xobject(in, std::move(op));
    detail::apply_state_operator(in, op);
    if (name == "Tj" || name == "TJ" || name == "'" || name == "\"") {
        return detail::show_text(in, std::move(op));
    }
    in.keep(std::move(op));
}

std::optional<cos::Bytes> written_stream(const detail::StreamOutput& output,
                                         const content::StreamFlags& flags,
                                         std::optional<cos::PdfError>& error) {
    if (!output.changed) return std::nullopt;
    cos::Bytes bytes;
    if (flags.starts_in_comment) bytes.push_back('\n');
    for (const Operation& op : output.operations) {
        if (!content::write_operation(op, bytes)) {
            error = cos::PdfError::syntax("content operand cannot be written", op.start);
        }
    }
    if (flags.ends_in_comment) bytes.push_back('%');
    return bytes;
}

constexpr std::string_view kBudgetSpent =
    "redaction could not fully inspect the content and the forms it draws";

}  // namespace

namespace detail {

bool spend_budget(RedactionContext& context, RedactedContent& result, std::uint64_t cost) {
    if (context.operations_left < cost) {
        context.operations_left = 0;
        result.error = cos::PdfError::syntax(std::string(kBudgetSpent), 0);
        return false;
    }
    context.operations_left -= cost;
    return true;
}

bool budget_spent(const RedactedContent& result) {
    return result.error && result.error->kind == cos::PdfError::Kind::Syntax &&
           result.error->detail == kBudgetSpent;
}

}  // namespace detail

RedactionContext new_redaction_context(std::vector<cos::Rect> mark_rects, bool count_only,
                                       RedactionReport& report) {
    RedactionContext context{.report = report};
    context.mark_rects = std::move(mark_rects);
    context.count_only = count_only;
    return context;
}

RedactedContent redact_content_stream(cos::Document& document, RedactionContext& context,
                                      std::span<const cos::Bytes> streams,
                                      const cos::Dictionary& resources, const cos::Matrix& ctm) {
    RedactedContent result;
    result.new_streams.resize(streams.size());
    if (context.form_depth == 0) {
        context.operations_left = kInterpretedOperations;
        context.form_bytes_left = kInterpretedFormBytes;
    } else if (!detail::spend_budget(context, result, kFormCallCost)) {
        return result;
    }
    if (streams.empty()) return result;
    const content::JoinedContent joined = content::join_with_spaces(streams);
    content::ParsedContent parsed = content::parse_content(joined.bytes, joined.stream_ends);
    if ((parsed.error || parsed.skipped != 0) && !context.mark_rects.empty())
        result.unreadable_content = true;
    if (parsed.error) {
        // Nothing was parsed, so nothing could be looked at: the callers
        // must refuse rather than take the page as clean.
        result.error = cos::PdfError::syntax(parsed.error->message(), 0);
        return result;
    }
    const std::vector<content::StreamFlags> flags = content::content_stream_flags(joined, parsed);
    read_operands_as_written(parsed.operations);
    // A content that draws no XObject needs no copy of the /XObject
    // resources: a form drawn thousands of times under the page's own
    // resources would copy and index them all each time.
    const bool draws_xobjects = std::ranges::any_of(
        parsed.operations, [](const Operation& operation) { return operation.op == "Do"; });

    Interpreter in{
        .document = document,
        .context = context,
        .result = result,
        .resources = resources,
        .fonts = resolve_subdictionary(document, resources, "Font"),
        .xobjects = draws_xobjects ? resolve_subdictionary(document, resources, "XObject")
                                   : cos::Dictionary{},
        .patterns = resolve_subdictionary(document, resources, "Pattern"),
        .base_ctm = ctm,
        .default_font = std::make_shared<const fonts::PdfFont>(fonts::fallback_helvetica_font())};
    for (std::size_t i = 0; i < in.xobjects.entries.size(); ++i) {
        in.xobject_index.try_emplace(in.xobjects.entries[i].key, i);
    }
    in.state.font = in.default_font;
    in.state.ctm = ctm;
    in.outputs.resize(streams.size());

    std::vector<Operation> operations = parsed.operations;  // the original, kept for clean-up
    if (context.remove_hidden_layers) {
        const std::uint64_t hidden =
            detail::drop_hidden_sections(context, document, resources, operations);
        context.hidden_count += hidden;
        if (hidden != 0) {
            for (detail::StreamOutput& output : in.outputs) output.changed = true;
        }
    }
    std::vector<std::vector<Operation>> per_stream =
        assign_to_streams(std::move(operations), joined, in.outputs);
    for (in.current = 0; in.current < per_stream.size() && !detail::budget_spent(result);
         ++in.current) {
        for (Operation& op : per_stream[in.current]) {
            if (detail::budget_spent(result) || !detail::spend_budget(context, result, 1)) break;
            interpret(in, std::move(op));
        }
    }
    in.current = per_stream.size() - 1;
    detail::flush_path(in);
    if (!context.count_only) detail::clean_marked_content(in, parsed.operations);
    // Skipped bytes (an unterminated string, a stray delimiter) are not
    // written again; one that ran on into a stream kept as it was would come
    // alive there. So once anything changes, every stream is written.
    const auto changed = [](const detail::StreamOutput& o) { return o.changed; };
    if (parsed.skipped != 0 && std::ranges::any_of(in.outputs, changed)) {
        for (detail::StreamOutput& output : in.outputs) output.changed = true;
    }
    for (std::size_t i = 0; i < streams.size(); ++i) {
        result.new_streams[i] = written_stream(in.outputs[i], flags[i], result.error);
    }
    return result;
}

}  // namespace ts::redact
