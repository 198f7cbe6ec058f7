/*
 * Opens a PDF in a private MuPDF context and answers object queries with views of MuPDF's objects.
 * Loading builds the heap, context and document in that order, tries the password, and falls back
 * to a decrypted copy when MuPDF refuses it. Queries by id go through one table lookup and then a
 * bounded walk along references. Views carry plain pointers, so the references behind them are
 * collected in the source and released only when it is destroyed; a view must not outlive its
 * source.
 */
#include "inspect/reader_source.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <climits>
#include <cstdio>
#include <string>
#include <utility>

#include "render/clear_copy.hpp"

namespace ts::inspect {

namespace {

// MuPDF's error texts are copied into buffers of this size; snprintf cuts longer ones to 255
// characters.
constexpr std::size_t kMessageCapacity = 256;

void silence(void*, const char*) {}

}  // namespace

ReaderSource::ReaderSource(cos::SharedBytes bytes, std::unique_ptr<render::mupdf::CappedHeap> heap)
    : bytes_(std::move(bytes)), heap_(std::move(heap)) {}

ReaderSource::~ReaderSource() {
    if (!ctx_) return;
    // Objects go before the document and the document before its context. The heap and the bytes
    // are members, so they are freed after this body, when MuPDF no longer uses them.
    for (pdf_obj* obj : held_) pdf_drop_obj(ctx_, obj);
    for (const auto& [number, handle] : stream_handles_) pdf_drop_obj(ctx_, handle);
    pdf_drop_document(ctx_, doc_);
    fz_drop_context(ctx_);
}

SourceResult<std::unique_ptr<ReaderSource>> ReaderSource::load(
    cos::SharedBytes bytes, const std::optional<std::string>& password, std::size_t heap_limit) {
    auto heap = std::make_unique<render::mupdf::CappedHeap>(heap_limit);
    fz_context* ctx = fz_new_context(heap->allocator(), nullptr, FZ_STORE_DEFAULT);
    if (!ctx) return std::unexpected(SourceError::reader("cannot create the reader's context"));
    // From here the source owns the context, so each early return below also releases it.
    std::unique_ptr<ReaderSource> source(new ReaderSource(std::move(bytes), std::move(heap)));
    source->ctx_ = ctx;
    fz_set_warning_callback(ctx, silence, nullptr);
    fz_set_error_callback(ctx, silence, nullptr);

    const cos::Bytes& data = *source->bytes_;
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    char message[kMessageCapacity] = {};
    // fz_try is built on setjmp: without fz_var, values assigned inside the block could be lost
    // after a throw.
    fz_var(stream);
    fz_var(doc);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, data.data(), data.size());
        doc = pdf_open_document_with_stream(ctx, stream);
    }
    fz_always(ctx) { fz_drop_stream(ctx, stream); }
    fz_catch(ctx) { std::snprintf(message, sizeof message, "%s", fz_caught_message(ctx)); }
    if (!doc) return std::unexpected(SourceError::reader(message));
    source->doc_ = doc;

    if (pdf_needs_password(ctx, doc) &&
        (!password || !pdf_authenticate_password(ctx, doc, password->c_str()))) {
        // MuPDF refuses some passwords the object layer accepts (an AES-256
        // file's empty owner password): its decrypted copy is read instead.
        const cos::Bytes& refused = *source->bytes_;
        if (auto copy = render::clear_copy_for_renderer(refused.data(), refused.size(),
                                                        password.value_or("").c_str())) {
            // The copy gets a context and heap of its own, and this source is destroyed on return.
            // The copy no longer shows that the file was encrypted, so the flag is set by hand.
            auto decrypted = load(std::move(*copy), std::nullopt, heap_limit);
            if (decrypted) (*decrypted)->decrypted_ = true;
            return decrypted;
        }
        return std::unexpected(SourceError::reader(password ? "the password is incorrect"
                                                            : "the document needs a password"));
    }
    source->decrypted_ = doc->crypt != nullptr;
    pdf_obj* trailer = pdf_trailer(ctx, doc);
    // pdf_trailer lends its result, so a reference is taken first for hold() to own.
    source->trailer_ = trailer ? source->hold(pdf_keep_obj(ctx, trailer)) : nullptr;
    return source;
}

// Takes over one reference from the caller and keeps exactly one per object. Loading the same
// object twice brings two references; the second insert fails and the surplus is dropped, while
// the pointer stays valid.
pdf_obj* ReaderSource::hold(pdf_obj* kept) {
    if (kept && !held_.insert(kept).second) pdf_drop_obj(ctx_, kept);
    return kept;
}

ObjectView ReaderSource::trailer() {
    if (!trailer_) return {};
    return view_of(ctx_, trailer_);
}

bool ReaderSource::is_encrypted() {
    return decrypted_ || dict_get(ctx_, trailer(), "Encrypt").has_value();
}

SourceResult<ObjectView> ReaderSource::lookup(ObjectId id) {
    const SourceError not_found = SourceError::object_not_found(id);
    // Number 0 heads the free list, and the table length is one above the highest number. The
    // check also keeps the cast to int in range.
    if (id.number == 0 || id.number >= static_cast<std::uint32_t>(pdf_xref_len(ctx_, doc_)))
        return std::unexpected(not_found);
    const int number = static_cast<int>(id.number);
    char type = 0;
    int generation = 0;
    fz_var(type);
    fz_var(generation);
    fz_try(ctx_) {
        const pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx_, doc_, number);
        type = entry->type;
        generation = entry->gen;
    }
    fz_catch(ctx_) { type = 0; }
    if (type == 0 || type == 'f') return std::unexpected(not_found);
    // An entry in an object stream holds the object's index there.
    if (type == 'o') generation = 0;
    // For example, the third object in an object stream has index 2 in its entry but must match
    // generation 0.
    if (generation != id.generation) return std::unexpected(not_found);

    pdf_obj* loaded = nullptr;
    int stream = 0;
    char message[kMessageCapacity] = {};
    fz_var(loaded);
    fz_var(stream);
    fz_try(ctx_) {
        loaded = pdf_load_object(ctx_, doc_, number);
        stream = pdf_obj_num_is_stream(ctx_, doc_, number);
    }
    fz_catch(ctx_) { std::snprintf(message, sizeof message, "%s", fz_caught_message(ctx_)); }
    if (!loaded) return std::unexpected(SourceError::reader(message));
    hold(loaded);
    if (!stream) return view_of(ctx_, loaded);

    // One indirect handle per stream number, made on first use and reused, since MuPDF reaches
    // stream data through the object number.
    pdf_obj*& handle = stream_handles_[id.number];
    if (!handle) {
        fz_try(ctx_) { handle = pdf_new_indirect(ctx_, doc_, number, id.generation); }
        fz_catch(ctx_) { handle = nullptr; }
        if (!handle) {
            stream_handles_.erase(id.number);
            return std::unexpected(SourceError::reader("out of memory"));
        }
    }
    return ObjectView{handle, ObjectKind::Stream};
}

SourceResult<Dereferenced> ReaderSource::follow(Dereferenced start, int hops) {
    while (start.object.kind == ObjectKind::Reference) {
        const ObjectId id = reference_id(ctx_, start.object);
        SourceResult<ObjectView> target = lookup(id);
        if (!target) return std::unexpected(target.error());
        // Ends reference cycles: with 5 pointing to 6 and 6 to 5, hops grows until it passes the
        // limit.
        if (++hops > kReferenceHops) return std::unexpected(SourceError::reference_limit());
        start = {id, *target};
    }
    return start;
}

SourceResult<ObjectView> ReaderSource::object_by_id(ObjectId id) {
    SourceResult<ObjectView> found = lookup(id);
    if (!found) return found;
    // Starts at 1 because the lookup above already counts as a hop.
    SourceResult<Dereferenced> followed = follow({id, *found}, 1);
    if (!followed) return std::unexpected(followed.error());
    return followed->object;
}

SourceResult<Dereferenced> ReaderSource::dereference(ObjectView object) {
    // A direct object comes back unchanged with no id; otherwise the id is that of the last
    // reference followed.
    return follow({std::nullopt, object}, 0);
}

SourceResult<ObjectView> ReaderSource::dictionary_by_id(ObjectId id) {
    SourceResult<ObjectView> object = object_by_id(id);
    if (!object) return object;
    if (object->kind != ObjectKind::Dictionary)
        return std::unexpected(
            SourceError::kind_mismatch("Dictionary", std::string(kind_name(object->kind))));
    return object;
}

std::optional<ObjectView> ReaderSource::stream_dictionary(ObjectView stream) {
    if (stream.kind == ObjectKind::Dictionary) return stream;
    if (stream.kind != ObjectKind::Stream) return std::nullopt;
    const ObjectView dict = indirect_target(ctx_, stream);
    if (dict.kind != ObjectKind::Dictionary) return std::nullopt;
    // The dictionary is only borrowed from MuPDF, so it needs a reference of its own to stay valid
    // in the returned view.
    hold(pdf_keep_obj(ctx_, dict.raw));
    return dict;
}

}  // namespace ts::inspect
