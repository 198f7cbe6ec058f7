#include "render/object_conversion.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "render/known_names.hpp"

namespace ts::render {

namespace {

// Runs one MuPDF step under its error guard and turns MuPDF's error into the
// reader's. Nothing with a destructor may live inside `step`: MuPDF unwinds
// with longjmp.
template <class Step>
std::expected<void, ObjectReaderError> guarded(fz_context* ctx, Step&& step) {
    bool ok = false;
    char message[256] = {};
    fz_var(ok);
    fz_try(ctx) {
        step();
        ok = true;
    }
    fz_catch(ctx) { std::snprintf(message, sizeof message, "%s", fz_caught_message(ctx)); }
    if (!ok) return std::unexpected(ObjectReaderError::reader(message));
    return {};
}

// IEEE 754 round to nearest, ties to even; beyond the float range an
// infinity of the same sign (a plain cast would be undefined there).
float to_f32(double value) {
    // FLT_MAX plus half its unit in the last place: from here on the
    // rounding goes to infinity.
    const double overflow =
        static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    if (std::isfinite(value) && std::fabs(value) >= overflow)
        return std::signbit(value) ? -std::numeric_limits<float>::infinity()
                                   : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// One conversion, run under a single MuPDF error guard: each container is
// attached to its parent before it is filled, so dropping the root frees
// whatever a failure left half built. Nothing with a destructor may live
// in these frames while MuPDF can throw: it unwinds with longjmp.
struct Build {
    explicit Build(ObjectSpace& into) : space(into), ctx(into.context()) {}

    ObjectSpace& space;
    fz_context* ctx;
    bool too_deep = false;
    pdf_obj* root = nullptr;  // the value converted, held from its start
    char message[256] = {};
    std::exception_ptr pending;  // a C++ failure, rethrown once past the guard
};

[[noreturn]] void fail_too_deep(Build& build) {
    build.too_deep = true;
    fz_throw(build.ctx, FZ_ERROR_GENERIC, "nesting depth");
}

pdf_obj* new_name(fz_context* ctx, const char* text) {
    if (pdf_obj* known = known_pdf_name(text)) return known;
    return pdf_new_name(ctx, text);
}

// Text, names and numbers; a new reference for the caller.
pdf_obj* new_scalar(Build& build, const cos::Object& object) {
    fz_context* ctx = build.ctx;
    switch (object.kind()) {
        case cos::ObjectKind::Boolean:
            return *object.as_bool() ? PDF_TRUE : PDF_FALSE;
        case cos::ObjectKind::Integer:
            return pdf_new_int(ctx, *object.as_int());
        case cos::ObjectKind::Real:
            return pdf_new_real(ctx, to_f32(*object.as_real()));
        case cos::ObjectKind::String: {
            const cos::PdfString& string = *object.as_string();
            pdf_obj* out = pdf_new_string(ctx, string.bytes.data(), string.bytes.size());
            if (!string.hex) return out;
            try {
                build.space.remember_hex_string(out);
                return out;
            } catch (...) {
                build.pending = std::current_exception();
            }
            pdf_drop_obj(ctx, out);
            fz_throw(ctx, FZ_ERROR_GENERIC, "out of memory");
        }
        case cos::ObjectKind::Name:
            // MuPDF's names end at a zero byte.
            return new_name(ctx, object.as_name()->bytes.c_str());
        case cos::ObjectKind::Reference: {
            const cos::Reference ref = *object.as_ref();
            if (ref.number > PDF_MAX_OBJECT_NUMBER) {
                std::snprintf(build.message, sizeof build.message, "invalid object number (%u)",
                              ref.number);
                fz_throw(ctx, FZ_ERROR_GENERIC, "%s", build.message);
            }
            return pdf_new_indirect(ctx, nullptr, static_cast<int>(ref.number), ref.generation);
        }
        default:
            return PDF_NULL;
    }
}

int capacity_for(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, 1 << 16));
}

void fill_array(Build& build, pdf_obj* out, const cos::Array& array, unsigned depth);
void fill_dict(Build& build, pdf_obj* out, const cos::Dictionary& dictionary, unsigned depth);
pdf_obj* new_stream(Build& build, const cos::Stream& stream, unsigned depth);

// Appends to an array (no key) or sets `key` of a dictionary, taking `value`.
void attach(Build& build, pdf_obj* parent, const char* key, pdf_obj* value) {
    fz_context* ctx = build.ctx;
    if (!key) return pdf_array_push_drop(ctx, parent, value);
    pdf_obj* name = nullptr;
    fz_var(name);
    // A name that occurs again replaces the earlier value in place.
    fz_try(ctx) {
        name = new_name(ctx, key);
        pdf_dict_put(ctx, parent, name, value);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, name);
        pdf_drop_obj(ctx, value);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

// Converts `object` at `depth` into `parent`: an array's depth counts once,
// a dictionary's twice (for itself and its entries).
void put_value(Build& build, pdf_obj* parent, const char* key, const cos::Object& object,
               unsigned depth) {
    if (depth > kConversionDepthLimit) fail_too_deep(build);
    fz_context* ctx = build.ctx;
    switch (object.kind()) {
        case cos::ObjectKind::Array: {
            const cos::Array& array = *object.as_array();
            pdf_obj* out = pdf_new_array(ctx, build.space.document(), capacity_for(array.size()));
            attach(build, parent, key, out);
            return fill_array(build, out, array, depth);
        }
        case cos::ObjectKind::Dictionary: {
            const cos::Dictionary& dictionary = *object.as_dict();
            if (depth + 1 > kConversionDepthLimit) fail_too_deep(build);
            pdf_obj* out =
                pdf_new_dict(ctx, build.space.document(), capacity_for(dictionary.size()));
            attach(build, parent, key, out);
            return fill_dict(build, out, dictionary, depth + 1);
        }
        case cos::ObjectKind::Stream:
            return attach(build, parent, key, new_stream(build, *object.as_stream(), depth));
        default:
            return attach(build, parent, key, new_scalar(build, object));
    }
}

void fill_array(Build& build, pdf_obj* out, const cos::Array& array, unsigned depth) {
    for (const cos::Object& element : array) put_value(build, out, nullptr, element, depth + 1);
}

void fill_dict(Build& build, pdf_obj* out, const cos::Dictionary& dictionary, unsigned depth) {
    for (const cos::DictEntry& entry : dictionary.entries)
        put_value(build, out, entry.key.c_str(), entry.value, depth + 1);
}

// The still-encoded contents, copied; MuPDF sets /Length to their size, in
// place when the dictionary has one, else as the last entry.
pdf_obj* new_stream(Build& build, const cos::Stream& stream, unsigned depth) {
    if (depth + 1 > kConversionDepthLimit) fail_too_deep(build);
    fz_context* ctx = build.ctx;
    const std::span<const std::uint8_t> content = stream.raw_bytes();
    pdf_obj* dict = nullptr;
    pdf_obj* out = nullptr;
    fz_buffer* buffer = nullptr;
    fz_var(dict);
    fz_var(buffer);
    fz_try(ctx) {
        dict = pdf_new_dict(ctx, build.space.document(), capacity_for(stream.dict.size()));
        fill_dict(build, dict, stream.dict, depth + 1);
        buffer = fz_new_buffer_from_copied_data(ctx, content.data(), content.size());
        out = pdf_add_stream(ctx, build.space.document(), buffer, dict, 1);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
        pdf_drop_obj(ctx, dict);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return out;
}

// Runs `make`, which sets the build's root, under the one guard.
template <class Make>
ConversionResult converted(ObjectSpace& space, Make&& make) {
    Build build(space);
    fz_context* ctx = build.ctx;
    bool ok = false;
    fz_var(build);
    fz_var(ok);
    fz_try(ctx) {
        make(build);
        ok = true;
    }
    fz_catch(ctx) {
        std::snprintf(build.message, sizeof build.message, "%s", fz_caught_message(ctx));
    }
    if (!ok) {
        pdf_drop_obj(ctx, build.root);
        if (build.pending) std::rethrow_exception(build.pending);
        if (build.too_deep) return std::unexpected(ObjectReaderError::nesting_depth());
        return std::unexpected(ObjectReaderError::reader(build.message));
    }
    return ConvertedObject(ctx, build.root);
}

void convert_root_dictionary(Build& build, const cos::Dictionary& dictionary, unsigned depth) {
    if (depth > kConversionDepthLimit) fail_too_deep(build);
    build.root = pdf_new_dict(build.ctx, build.space.document(), capacity_for(dictionary.size()));
    fill_dict(build, build.root, dictionary, depth);
}

// The contexts of spaces that ended, kept for the next spaces: a new
// context sets up a store whose table alone costs more than converting a
// small document. A context has no locks and serves one space at a time; it
// is kept only while its error guards are as they were when it was made,
// and with its store emptied.
class ContextPool {
  public:
    ContextPool() { idle_.reserve(kIdleContexts); }

    fz_context* take() {
        {
            const std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                fz_context* ctx = idle_.back();
                idle_.pop_back();
                return ctx;
            }
        }
        fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        if (!ctx) return nullptr;
        fz_set_warning_callback(
            ctx, [](void*, const char*) {}, nullptr);
        fz_set_error_callback(
            ctx, [](void*, const char*) {}, nullptr);
        const std::lock_guard lock(mutex_);
        fresh_guard_depth_ = guard_depth(ctx);
        return ctx;
    }

    void give_back(fz_context* ctx) {
        fz_empty_store(ctx);
        fz_flush_warnings(ctx);
        {
            const std::lock_guard lock(mutex_);
            if (guard_depth(ctx) == fresh_guard_depth_ && idle_.size() < kIdleContexts) {
                idle_.push_back(ctx);
                return;
            }
        }
        fz_drop_context(ctx);
    }

  private:
    static constexpr std::size_t kIdleContexts = 8;

    static std::ptrdiff_t guard_depth(fz_context* ctx) {
        return ctx->error.top - ctx->error.stack_base;
    }

    std::mutex mutex_;
    std::vector<fz_context*> idle_;
    std::ptrdiff_t fresh_guard_depth_ = 0;
};

// Never destroyed: a space may end after static destruction began.
ContextPool& context_pool() {
    static ContextPool* const pool = new ContextPool;
    return *pool;
}

}  // namespace

std::string ObjectReaderError::message() const {
    if (kind_ == Kind::NestingDepth)
        return "object graph traversal reached the nesting-depth limit, may indicate a reference "
               "cycle";
    return detail_;
}

std::unique_ptr<ObjectSpace> ObjectSpace::create() {
    fz_context* ctx = context_pool().take();
    if (!ctx) return nullptr;
    pdf_document* doc = nullptr;
    if (!guarded(ctx, [&] { doc = pdf_create_document(ctx); })) {
        context_pool().give_back(ctx);
        return nullptr;
    }
    return std::unique_ptr<ObjectSpace>(new ObjectSpace(ctx, doc));
}

ObjectSpace::~ObjectSpace() {
    for (pdf_obj* string : hex_strings_) pdf_drop_obj(ctx_, string);
    pdf_drop_document(ctx_, doc_);
    context_pool().give_back(ctx_);
}

void ObjectSpace::remember_hex_string(pdf_obj* string) {
    if (hex_strings_.insert(string).second) pdf_keep_obj(ctx_, string);
}

ConvertedObject::ConvertedObject(ConvertedObject&& other) noexcept
    : ctx_(other.ctx_), obj_(std::exchange(other.obj_, nullptr)) {}

ConvertedObject& ConvertedObject::operator=(ConvertedObject&& other) noexcept {
    if (this != &other) {
        pdf_drop_obj(ctx_, obj_);
        ctx_ = other.ctx_;
        obj_ = std::exchange(other.obj_, nullptr);
    }
    return *this;
}

ConvertedObject::~ConvertedObject() { pdf_drop_obj(ctx_, obj_); }

ConversionResult convert_object(ObjectSpace& space, const cos::Object& object, unsigned depth) {
    return converted(space, [&](Build& build) {
        if (depth > kConversionDepthLimit) fail_too_deep(build);
        if (const cos::Array* array = object.as_array()) {
            build.root = pdf_new_array(build.ctx, space.document(), capacity_for(array->size()));
            fill_array(build, build.root, *array, depth);
        } else if (const cos::Dictionary* dictionary = object.as_dict()) {
            convert_root_dictionary(build, *dictionary, depth + 1);
        } else if (const cos::Stream* stream = object.as_stream()) {
            build.root = new_stream(build, *stream, depth);
        } else {
            build.root = new_scalar(build, object);
        }
    });
}

ConversionResult convert_dictionary(ObjectSpace& space, const cos::Dictionary& dictionary,
                                    unsigned depth) {
    return converted(space,
                     [&](Build& build) { convert_root_dictionary(build, dictionary, depth); });
}

}  // namespace ts::render
