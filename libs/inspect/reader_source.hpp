#pragma once
// An inspection source over MuPDF's own object layer: the bytes are loaded
// (with the password) into a MuPDF context of the source's own, on a heap
// capped at the limit option, with MuPDF's messages silenced.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "cos/object.hpp"
#include "inspect/inspect_source.hpp"
#include "render/capped_heap.hpp"

typedef struct pdf_document pdf_document;

namespace ts::inspect {

// The limit option the inspector passes: MuPDF's heap for one source.
inline constexpr std::size_t kReaderHeapLimit = 268'435'456;

class ReaderSource final : public InspectSource {
  public:
    // Fails with MuPDF's error text, or when the document needs a password
    // that `password` does not give.
    static SourceResult<std::unique_ptr<ReaderSource>> load(
        cos::SharedBytes bytes, const std::optional<std::string>& password,
        std::size_t heap_limit = kReaderHeapLimit);
    ~ReaderSource() override;
    ReaderSource(const ReaderSource&) = delete;
    ReaderSource& operator=(const ReaderSource&) = delete;

    fz_context* context() const override { return ctx_; }
    ObjectView trailer() override;
    SourceResult<ObjectView> object_by_id(ObjectId id) override;
    bool is_encrypted() override;
    SourceResult<Dereferenced> dereference(ObjectView object) override;
    SourceResult<ObjectView> dictionary_by_id(ObjectId id) override;
    std::optional<ObjectView> stream_dictionary(ObjectView stream) override;

    pdf_document* document() const { return doc_; }

  private:
    ReaderSource(cos::SharedBytes bytes, std::unique_ptr<render::mupdf::CappedHeap> heap);

    // One entry of MuPDF's object table: the object as loaded (a stream as
    // an indirect object), not followed further.
    SourceResult<ObjectView> lookup(ObjectId id);
    SourceResult<Dereferenced> follow(Dereferenced start, int hops);
    // Keeps an object MuPDF handed out alive for the source's life: a repair
    // that MuPDF runs lazily would otherwise drop its cached objects.
    pdf_obj* hold(pdf_obj* kept);

    cos::SharedBytes bytes_;  // MuPDF reads from them for the source's life
    std::unique_ptr<render::mupdf::CappedHeap> heap_;
    fz_context* ctx_ = nullptr;
    pdf_document* doc_ = nullptr;
    pdf_obj* trailer_ = nullptr;
    bool decrypted_ = false;
    std::unordered_set<pdf_obj*> held_;
    std::unordered_map<std::uint32_t, pdf_obj*> stream_handles_;
};

}  // namespace ts::inspect
