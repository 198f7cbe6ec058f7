#pragma once
// Copies of the object layer's values in MuPDF's PDF object model, the model
// the document inspector reads documents through. A copy shares no memory
// with its source; the recursion stops at a nesting depth of 100.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <unordered_set>

#include "cos/document.hpp"
#include "cos/object.hpp"

typedef struct fz_context fz_context;
typedef struct pdf_obj pdf_obj;
typedef struct pdf_document pdf_document;

namespace ts::render {

inline constexpr unsigned kConversionDepthLimit = 100;

// The error of the second object reader.
class ObjectReaderError {
  public:
    enum class Kind {
        NestingDepth,  // the only one the object layer's values can cause
        Reader,        // MuPDF refused a value (an object number beyond its range, memory)
    };

    static ObjectReaderError nesting_depth() { return ObjectReaderError(Kind::NestingDepth, {}); }
    static ObjectReaderError reader(std::string detail) {
        return ObjectReaderError(Kind::Reader, std::move(detail));
    }

    Kind kind() const { return kind_; }
    std::string message() const;

    friend bool operator==(const ObjectReaderError&, const ObjectReaderError&) = default;

  private:
    ObjectReaderError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

// The MuPDF context that converted objects live in, with an empty document
// that holds converted streams: MuPDF keeps stream contents only with an
// object of a document, so a converted stream is a reference to such an
// object. References converted from the object layer belong to no document:
// they keep the source's numbers, and resolving one through MuPDF yields
// nothing. MuPDF keeps a dictionary's insertion order only up to 100 entries;
// beyond that it sorts the keys. Used by one thread at a time.
class ObjectSpace {
  public:
    // Null when MuPDF cannot set up a context.
    static std::unique_ptr<ObjectSpace> create();
    ~ObjectSpace();
    ObjectSpace(const ObjectSpace&) = delete;
    ObjectSpace& operator=(const ObjectSpace&) = delete;

    fz_context* context() const { return ctx_; }
    pdf_document* document() const { return doc_; }

    // MuPDF's strings carry no written form, so the space remembers the
    // strings that were hexadecimal (and keeps them alive, so that their
    // addresses are never reused while it lasts).
    bool is_hex_string(pdf_obj* string) const { return hex_strings_.contains(string); }
    void remember_hex_string(pdf_obj* string);

  private:
    ObjectSpace(fz_context* ctx, pdf_document* doc) : ctx_(ctx), doc_(doc) {}

    fz_context* ctx_;
    pdf_document* doc_;
    std::unordered_set<pdf_obj*> hex_strings_;
};

// One owned MuPDF object of a space; it must not outlive the space.
class ConvertedObject {
  public:
    ConvertedObject(fz_context* ctx, pdf_obj* owned) : ctx_(ctx), obj_(owned) {}
    ConvertedObject(ConvertedObject&& other) noexcept;
    ConvertedObject& operator=(ConvertedObject&& other) noexcept;
    ~ConvertedObject();

    pdf_obj* get() const { return obj_; }

  private:
    fz_context* ctx_;
    pdf_obj* obj_;
};

using ConversionResult = std::expected<ConvertedObject, ObjectReaderError>;

// Any object met at a depth above 100 fails; arrays add one to the depth of
// their elements, dictionaries (and streams' dictionaries) two.
ConversionResult convert_object(ObjectSpace& space, const cos::Object& object, unsigned depth);
ConversionResult convert_dictionary(ObjectSpace& space, const cos::Dictionary& dictionary,
                                    unsigned depth);

}  // namespace ts::render
