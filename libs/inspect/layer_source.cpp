#include "inspect/layer_source.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace ts::inspect {

namespace {

SourceError conversion_error(const render::ObjectReaderError& error) {
    if (error.kind() == render::ObjectReaderError::Kind::NestingDepth)
        return SourceError::nesting_limit();
    return SourceError::reader(error.message());
}

}  // namespace

LayerSource::LayerSource(cos::Document document, std::unique_ptr<render::ObjectSpace> space)
    : document_(std::move(document)), space_(std::move(space)) {}

SourceResult<std::unique_ptr<LayerSource>> LayerSource::make(cos::Document document) {
    std::unique_ptr<render::ObjectSpace> space = render::ObjectSpace::create();
    if (!space) return std::unexpected(SourceError::reader("cannot create the object space"));
    render::ConversionResult trailer = render::convert_dictionary(*space, document.trailer, 0);
    if (!trailer) return std::unexpected(conversion_error(trailer.error()));

    std::unique_ptr<LayerSource> source(new LayerSource(std::move(document), std::move(space)));
    source->trailer_.emplace(std::move(*trailer));
    source->numbers_ = cos::object_numbers(source->document_);
    source->cells_ = std::make_unique<Cell[]>(source->numbers_.size());
    return source;
}

fz_context* LayerSource::context() const { return space_->context(); }

ObjectView LayerSource::trailer() { return view_of(context(), trailer_->get()); }

bool LayerSource::is_encrypted() {
    // A document whose protection an edit changed is read as it will be
    // written.
    if (document_.security_changed) return document_.new_security != nullptr;
    return document_.security != nullptr || dict_get(context(), trailer(), "Encrypt").has_value();
}

LayerSource::Cell* LayerSource::find_cell(std::uint32_t number) {
    const auto it = std::lower_bound(numbers_.begin(), numbers_.end(), number);
    if (it == numbers_.end() || *it != number) return nullptr;
    return &cells_[static_cast<std::size_t>(it - numbers_.begin())];
}

SourceResult<ObjectView> LayerSource::target_of(ObjectId id) {
    Cell* cell = find_cell(id.number);
    if (!cell) return std::unexpected(SourceError::object_not_found(id));
    if (!cell->generation) cell->generation = cos::object_generation(document_, id.number);
    if (*cell->generation != id.generation)
        return std::unexpected(SourceError::object_not_found(id));
    if (!cell->tried) {
        cell->tried = true;
        cell->object = render::convert_loaded_object(*space_, document_, id.number, incomplete_);
    }
    if (!cell->object) return std::unexpected(SourceError::object_not_found(id));
    return view_of(context(), cell->object->get());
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
    SourceResult<ObjectView> object = object_by_id(id);
    if (!object) return object;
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
