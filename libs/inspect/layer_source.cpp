#include "inspect/layer_source.hpp"

extern "C" {
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "inspect/short_bytes.hpp"

namespace ts::inspect {

namespace {

SourceError conversion_error(const render::ObjectReaderError& error) {
    if (error.kind() == render::ObjectReaderError::Kind::NestingDepth)
        return SourceError::nesting_limit();
    return SourceError::reader(error.message());
}

// Nesting beyond this (arrays one level, dictionaries two, as the
// conversion counts) is left to the conversion, which knows where its own
// limit lies.
constexpr unsigned kInPlaceDepth = render::kConversionDepthLimit - 10;
// MuPDF keeps the insertion order of a dictionary only up to this size.
constexpr std::size_t kInPlaceDictionarySize = 100;

// MuPDF's names end at a zero byte.
bool plain_name_bytes(std::string_view bytes) { return !bytes.empty() && !has_zero_byte(bytes); }

bool array_reads_alike(const cos::Array& array, unsigned depth);
bool dictionary_reads_alike(const cos::Dictionary& dict, unsigned depth);

// Whether the value reads in place as its MuPDF copy does. Inlined into the
// loops over elements and entries, as most values are numbers, names or
// references, whose checks take a few instructions; arrays and dictionaries
// are checked out of line.
[[gnu::always_inline]] inline bool reads_alike_in_place(const cos::Object& object, unsigned depth) {
    if (depth > kInPlaceDepth) return false;
    switch (object.kind()) {
        case cos::ObjectKind::Real: {
            const double value = *object.as_real();
            return std::isfinite(value) &&
                   std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
        }
        case cos::ObjectKind::Name:
            return plain_name_bytes(object.as_name()->bytes);
        case cos::ObjectKind::Reference:
            return object.as_ref()->number <= static_cast<std::uint32_t>(PDF_MAX_OBJECT_NUMBER);
        case cos::ObjectKind::Array:
            return array_reads_alike(*object.as_array(), depth);
        case cos::ObjectKind::Dictionary:
            return dictionary_reads_alike(*object.as_dict(), depth);
        case cos::ObjectKind::Stream:
            return false;
        case cos::ObjectKind::Null:
        case cos::ObjectKind::Boolean:
        case cos::ObjectKind::Integer:
        case cos::ObjectKind::String:
            return true;
    }
    return false;
}

bool array_reads_alike(const cos::Array& array, unsigned depth) {
    return std::ranges::all_of(array, [&](const cos::Object& element) {
        return reads_alike_in_place(element, depth + 1);
    });
}

// Entries MuPDF would keep as they are: at most 100, each key once, no key
// cut short, no null value (which MuPDF may hold as no entry).
bool dictionary_reads_alike(const cos::Dictionary& dict, unsigned depth) {
    if (dict.entries.size() > kInPlaceDictionarySize) return false;
    for (std::size_t i = 0; i < dict.entries.size(); ++i) {
        const cos::DictEntry& entry = dict.entries[i];
        if (!plain_name_bytes(entry.key) || entry.value.is_null()) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (same_bytes(dict.entries[j].key, entry.key)) return false;
        }
        if (!reads_alike_in_place(entry.value, depth + 2)) return false;
    }
    return true;
}

// A file holds about as many objects as its size allows (a few bytes each
// at the least, unless packed into compressed object streams), so a highest
// number far past the file's size is most likely a claim rather than
// objects: the table of cells stops there, and at kMostCells (32 bytes
// each, made whole at the start, so 8 MiB at most). Numbers past it are
// kept apart, found as surely, by hashing.
constexpr std::uint64_t kMostCells = 1 << 18;

std::size_t cells_for_numbers(const cos::Document& document) {
    std::uint64_t highest = cos::xref_highest_number(*document.xref_index);
    if (!document.changed_objects.empty())
        highest = std::max<std::uint64_t>(highest, document.changed_objects.rbegin()->first);
    const std::uint64_t plausible =
        cos::document_file(document).size() / 4 + document.changed_objects.size() + 1024;
    return static_cast<std::size_t>(std::min({highest + 1, plausible, kMostCells}));
}

// Spaces that nothing was converted into, kept for the next sources: making
// a space's document costs more than inspecting a small file, and most
// sources convert nothing. Such a space saw no MuPDF call, so it is as new.
// A space serves one source at a time; the lock hands it on.
class IdleSpaces {
  public:
    std::unique_ptr<render::ObjectSpace> take() {
        {
            const std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<render::ObjectSpace> space = std::move(idle_.back());
                idle_.pop_back();
                return space;
            }
        }
        return render::ObjectSpace::create();
    }

    void give_back(std::unique_ptr<render::ObjectSpace> space) {
        {
            const std::lock_guard lock(mutex_);
            if (idle_.size() < kIdleSpaces) {
                idle_.push_back(std::move(space));
                return;
            }
        }
        // Dropped here, outside the lock.
    }

  private:
    static constexpr std::size_t kIdleSpaces = 8;

    std::mutex mutex_;
    std::vector<std::unique_ptr<render::ObjectSpace>> idle_;
};

// Never destroyed, as render's pool of contexts: a source may end after
// static destruction began.
IdleSpaces& idle_spaces() {
    static IdleSpaces* const spaces = new IdleSpaces;
    return *spaces;
}

}  // namespace

LayerSource::~LayerSource() {
    if (!converted_ && space_) idle_spaces().give_back(std::move(space_));
}

LayerSource::LayerSource(cos::Document document, std::unique_ptr<render::ObjectSpace> space)
    : document_(std::move(document)),
      space_(std::move(space)),
      cells_(cells_for_numbers(document_)) {}

SourceResult<std::unique_ptr<LayerSource>> LayerSource::make(cos::Document document) {
    // Made even when nothing needs converting: readers take the context
    // once and keep it, so it cannot appear later.
    std::unique_ptr<render::ObjectSpace> space = idle_spaces().take();
    if (!space) return std::unexpected(SourceError::reader("cannot create the object space"));
    std::unique_ptr<LayerSource> source(new LayerSource(std::move(document), std::move(space)));
    const cos::Dictionary& trailer = source->document_.trailer;
    if (dictionary_reads_alike(trailer, 0)) {
        source->trailer_in_place_.emplace(trailer);
    } else {
        source->converted_ = true;
        render::ConversionResult converted =
            render::convert_dictionary(*source->space_, trailer, 0);
        if (!converted) return std::unexpected(conversion_error(converted.error()));
        source->trailer_.emplace(std::move(*converted));
    }
    return source;
}

fz_context* LayerSource::context() const { return space_->context(); }

ObjectView LayerSource::trailer() {
    if (trailer_in_place_) return view_of(*trailer_in_place_);
    return view_of(context(), trailer_->get());
}

bool LayerSource::is_encrypted() {
    // A document whose protection an edit changed is read as it will be
    // written.
    if (document_.security_changed) return document_.new_security != nullptr;
    return document_.security != nullptr || dict_get(context(), trailer(), "Encrypt").has_value();
}

void LayerSource::meet(Cell& cell, std::uint32_t number) {
    cell.state = Cell::State::Unlisted;
    if (const auto change = document_.changed_objects.find(number);
        change != document_.changed_objects.end()) {
        if (change->second.kind != cos::ChangedEntry::Kind::Set) return;
        cell.state = Cell::State::Listed;
        cell.generation = change->second.generation;
        return;
    }
    // The table lists exactly the numbers whose entry in force names an
    // object; the generation is the one cos::object_generation gives.
    const std::optional<cos::XrefEntry> entry = cos::document_xref_entry(document_, number);
    if (!entry || entry->kind == cos::XrefEntry::Kind::Free) return;
    cell.state = Cell::State::Listed;
    cell.generation = entry->kind == cos::XrefEntry::Kind::Compressed ? 0 : entry->generation;
}

LayerSource::Cell& LayerSource::cell_for(std::uint32_t number) {
    if (number < cells_.size()) return cells_[number];
    return far_cell(number);
}

LayerSource::Cell& LayerSource::far_cell(std::uint32_t number) { return far_cells_[number]; }

SourceResult<ObjectView> LayerSource::target_of(ObjectId id) {
    Cell& cell = cell_for(id.number);
    if (cell.state == Cell::State::Unmet) meet(cell, id.number);
    if (cell.state == Cell::State::Unlisted || cell.generation != id.generation)
        return std::unexpected(SourceError::object_not_found(id));
    if (cell.state == Cell::State::Listed) {
        cell.state = Cell::State::Loaded;
        load_cell(cell, id.number);
    }
    if (cell.in_place) return view_of(*cell.in_place);
    if (!cell.object) return std::unexpected(SourceError::object_not_found(id));
    return view_of(context(), cell.object->get());
}

void LayerSource::load_cell(Cell& cell, std::uint32_t number) {
    cos::PdfResult<cos::SharedObject> loaded = cos::load_object(document_, number);
    // MuPDF cannot load an object read only leniently: the inspection must
    // see what MuPDF sees, so it reads through MuPDF instead.
    if (!loaded || cos::read_leniently(document_, number)) {
        incomplete_ = true;
        return;
    }
    if (reads_alike_in_place(**loaded, 0)) {
        // Moved, not copied: a copy's count change is an atomic operation.
        cell.in_place = std::move(*loaded);
        return;
    }
    converted_ = true;
    render::ConversionResult converted = render::convert_object(*space_, **loaded, 0);
    if (!converted) {
        incomplete_ = true;
        return;
    }
    cell.object = std::make_unique<render::ConvertedObject>(std::move(*converted));
}

SourceResult<ObjectView> LayerSource::object_by_id(ObjectId id) { return target_of(id); }

SourceResult<Dereferenced> LayerSource::dereference(ObjectView object) {
    Dereferenced result{std::nullopt, object};
    for (int hops = 0; result.object.kind == ObjectKind::Reference;) {
        const ObjectId id = reference_id(context(), result.object);
        SourceResult<ObjectView> target = target_of(id);
        if (!target) return std::unexpected(target.error());
        if (++hops > kReferenceHops) return std::unexpected(SourceError::reference_limit());
        result = {id, *target};
    }
    return result;
}

SourceResult<ObjectView> LayerSource::dictionary_by_id(ObjectId id) {
    SourceResult<ObjectView> object = target_of(id);
    // Most ids name the dictionary itself: nothing to follow.
    if (!object || object->kind == ObjectKind::Dictionary) return object;
    SourceResult<Dereferenced> final_object = dereference(*object);
    if (!final_object) return std::unexpected(final_object.error());
    if (final_object->object.kind != ObjectKind::Dictionary)
        return std::unexpected(SourceError::kind_mismatch(
            "Dictionary", std::string(kind_name(final_object->object.kind))));
    return final_object->object;
}

std::optional<ObjectView> LayerSource::stream_dictionary(ObjectView stream) {
    if (stream.kind == ObjectKind::Dictionary) return stream;
    if (stream.kind != ObjectKind::Stream) return std::nullopt;
    // A converted stream is an object of the space's own document, which
    // never repairs, so its dictionary stays where it is.
    const ObjectView dict = indirect_target(context(), stream);
    if (dict.kind != ObjectKind::Dictionary) return std::nullopt;
    return dict;
}

}  // namespace ts::inspect
