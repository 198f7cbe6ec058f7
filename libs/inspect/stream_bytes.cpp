#include "inspect/stream_bytes.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>

#include <cstdio>

#include "inspect/source_error.hpp"

namespace ts::inspect {

namespace {

constexpr std::size_t kChunk = 65536;
constexpr std::size_t kStreamMessageCapacity = 256;

// The MuPDF steps, each under its own guard, in functions that keep nothing
// with a destructor: MuPDF unwinds with longjmp.
fz_stream* open_stream(fz_context* ctx, pdf_obj* stream, StreamForm form, char* message) {
    fz_stream* input = nullptr;
    fz_var(input);
    fz_try(ctx) {
        if (form == StreamForm::Decoded) {
            input = pdf_open_stream(ctx, stream);
        } else {
            // A stream made in memory (a LayerSource's converted stream)
            // keeps its stored bytes in a buffer, which MuPDF's raw reader
            // does not serve; a file's stream is read from the file.
            pdf_document* doc = pdf_get_indirect_document(ctx, stream);
            const pdf_xref_entry* entry =
                pdf_get_xref_entry_no_null(ctx, doc, pdf_to_num(ctx, stream));
            input = entry->stm_buf ? fz_open_buffer(ctx, entry->stm_buf)
                                   : pdf_open_raw_stream(ctx, stream);
        }
    }
    fz_catch(ctx) { std::snprintf(message, kStreamMessageCapacity, "%s", fz_caught_message(ctx)); }
    return input;
}

// The size read; -1 on failure, with the text in `message`.
long long read_chunk(fz_context* ctx, fz_stream* input, unsigned char* chunk, char* message) {
    long long got = -1;
    fz_var(got);
    fz_try(ctx) { got = static_cast<long long>(fz_read(ctx, input, chunk, kChunk)); }
    fz_catch(ctx) { std::snprintf(message, kStreamMessageCapacity, "%s", fz_caught_message(ctx)); }
    return got;
}

// Calls `take(chunk, size)` for each chunk of the stream's data until it
// ends or `take` returns false.
template <class Take>
std::expected<void, std::string> each_chunk(fz_context* ctx, ObjectView stream, StreamForm form,
                                            Take take) {
    if (stream.kind != ObjectKind::Stream)
        return std::unexpected(
            SourceError::kind_mismatch("Stream", std::string(kind_name(stream.kind))).message());
    char message[kStreamMessageCapacity] = {};
    fz_stream* input = open_stream(ctx, stream.raw, form, message);
    if (!input) return std::unexpected(std::string(message));
    std::vector<unsigned char> chunk(kChunk);
    long long got = 0;
    while ((got = read_chunk(ctx, input, chunk.data(), message)) > 0) {
        if (!take(chunk.data(), static_cast<std::size_t>(got))) break;
    }
    fz_drop_stream(ctx, input);
    if (got < 0) return std::unexpected(std::string(message));
    return {};
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> read_stream_bytes(fz_context* ctx,
                                                                        ObjectView stream,
                                                                        StreamForm form,
                                                                        std::uint64_t limit) {
    std::vector<std::uint8_t> bytes;
    bool too_long = false;
    auto read = each_chunk(ctx, stream, form, [&](const unsigned char* chunk, std::size_t size) {
        if (size > limit - bytes.size()) {
            too_long = true;
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + size);
        return true;
    });
    if (!read) return std::unexpected(read.error());
    if (too_long) return std::unexpected(fmt::format("stream data exceeds {} bytes", limit));
    return bytes;
}

CountedLength stored_stream_length(fz_context* ctx, ObjectView stream, std::uint64_t limit) {
    std::uint64_t length = 0;
    auto read =
        each_chunk(ctx, stream, StreamForm::Stored, [&](const unsigned char*, std::size_t size) {
            length += size;
            return length <= limit;
        });
    if (!read || length > limit) return {std::nullopt, length};
    return {length, length};
}

}  // namespace ts::inspect
