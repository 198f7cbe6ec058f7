#include "edit/form_images.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "content/content_parser.hpp"
#include "content/operands.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"

namespace ts::edit {
namespace {

std::optional<cos::Dictionary> xobjects_of(const cos::Document& document,
                                           const cos::Dictionary& resources) {
    const cos::Object* value = cos::dict_get(resources, "XObject");
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const cos::Dictionary* dict = resolved->as_dict()) return *dict;
    return std::nullopt;
}

// The MCID of a BDC's property list: a dictionary written in the content,
// or one named in the resources' /Properties.
std::optional<std::int64_t> marked_content_id(const cos::Document& document,
                                              const cos::Dictionary& resources,
                                              const cos::Object& properties) {
    cos::SharedObject named;
    const cos::Dictionary* dict = properties.as_dict();
    if (const cos::Name* name = properties.as_name()) {
        const cos::Object* listed = cos::dict_get(resources, "Properties");
        if (!listed) return std::nullopt;
        const cos::SharedObject all = cos::resolve_object(document, *listed);
        const cos::Dictionary* by_name = all->as_dict();
        const cos::Object* entry = by_name ? cos::dict_get(*by_name, name->bytes) : nullptr;
        if (!entry) return std::nullopt;
        named = cos::resolve_object(document, *entry);
        dict = named->as_dict();
    }
    const cos::Object* mcid = dict ? cos::dict_get(*dict, "MCID") : nullptr;
    const std::int64_t* value = mcid ? mcid->as_int() : nullptr;
    if (!value) return std::nullopt;
    return *value;
}

std::uint32_t pixel_count(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return 0;
    double v = 0;
    if (const std::int64_t* i = value->as_int()) {
        v = static_cast<double>(*i);
    } else if (const double* r = value->as_real()) {
        if (!std::isfinite(*r) || *r != std::trunc(*r)) return 0;
        v = *r;
    } else {
        return 0;
    }
    if (!(v >= 1)) return 0;
    return static_cast<std::uint32_t>(
        std::min(v, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

// The form's parsed content, decoded once per scan for a referenced form,
// and its size charged to the budget; none when the budget is spent.
std::optional<SharedOperations> form_operations(const cos::Stream& stream,
                                                const std::optional<cos::Reference>& reference,
                                                FormBudget& budget) {
    FormBudget::Parsed parsed;
    const auto cached = reference ? budget.parsed.find(*reference) : budget.parsed.end();
    if (cached != budget.parsed.end()) {
        parsed = cached->second;
    } else {
        const std::size_t limit = std::max<std::size_t>(budget.content_left, 1);
        auto data = cos::decode_stream(stream, limit);
        cos::Bytes bytes = data ? std::move(*data) : cos::Bytes{};
        // A content that does not decode still cost its encoded bytes.
        parsed.size = data ? bytes.size() : stream.raw_bytes().size();
        auto operations = std::make_shared<std::vector<content::Operation>>();
        if (parsed.size <= budget.content_left) {
            content::ParsedContent read =
                content::parse_content(bytes, {}, content::kParsedContentBudget);
            if (!read.error) *operations = std::move(read.operations);
        }
        parsed.operations = std::move(operations);
        if (reference) budget.parsed.emplace(*reference, parsed);
    }
    if (parsed.size > budget.content_left) return std::nullopt;
    budget.content_left -= parsed.size;
    return parsed.operations;
}

}  // namespace

std::optional<cos::Rect> written_four_numbers(const cos::Document& document,
                                              const cos::Object* value) {
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Array* array = resolved->as_array();
    if (!array || array->size() != 4) return std::nullopt;
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const cos::Object& n = (*array)[i];
        if (n.kind() != cos::ObjectKind::Integer && n.kind() != cos::ObjectKind::Real)
            return std::nullopt;
        v[i] = *n.as_number();
    }
    return cos::Rect{v[0], v[1], v[2], v[3]};
}

std::optional<cos::Matrix> matrix_from_array(const cos::Document& document,
                                             const cos::Object& object) {
    const cos::Array* array = object.as_array();
    if (!array) return std::nullopt;
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        const cos::SharedObject resolved = cos::resolve_object(document, element);
        if (resolved->kind() != cos::ObjectKind::Integer &&
            resolved->kind() != cos::ObjectKind::Real)
            continue;
        numbers.push_back(*resolved->as_number());
        if (numbers.size() > 6) return std::nullopt;
    }
    if (numbers.size() != 6 ||
        !std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    return cos::Matrix{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
}

std::optional<FormEntry> enter_form_xobject(const cos::Document& document,
                                            const SharedDictionary& resources,
                                            std::string_view name, const cos::Matrix& ctm,
                                            Visited& visited, FormBudget& budget) {
    const bool within_limits =
        visited.size() < kMaxFormDepth && budget.forms_entered < kMaxFormsEntered;
    if (!within_limits && budget.limit_reached) return std::nullopt;
    if (!resources) return std::nullopt;
    const std::optional<cos::Dictionary> xobjects = xobjects_of(document, *resources);
    if (!xobjects) return std::nullopt;
    const cos::Object* value = cos::dict_get(*xobjects, name);
    if (!value) return std::nullopt;
    std::optional<cos::Reference> reference;
    if (const cos::Reference* ref = value->as_ref()) {
        if (std::find(visited.begin(), visited.end(), *ref) != visited.end()) return std::nullopt;
        reference = *ref;
    }
    const cos::SharedObject object = cos::resolve_object(document, *value);
    const cos::Stream* stream = object->as_stream();
    if (!stream || !cos::dict_get(stream->dict, "Subtype") ||
        !cos::dict_get(stream->dict, "Subtype")->is_name("Form"))
        return std::nullopt;
    if (!within_limits) {
        budget.limit_reached = true;
        return std::nullopt;
    }
    const std::optional<SharedOperations> operations = form_operations(*stream, reference, budget);
    if (!operations) {
        budget.limit_reached = true;
        return std::nullopt;
    }
    FormEntry entry;
    entry.operations = *operations;
    entry.reference = reference;
    entry.bbox = written_four_numbers(document, cos::dict_get(stream->dict, "BBox"));
    std::optional<cos::Matrix> own;
    if (const cos::Object* m = cos::dict_get(stream->dict, "Matrix"))
        own = matrix_from_array(document, *cos::resolve_object(document, *m));
    entry.matrix = own ? content::multiply_matrix(*own, ctm) : ctm;
    entry.resources = resources;
    if (const cos::Object* own_resources = cos::dict_get(stream->dict, "Resources")) {
        const cos::SharedObject resolved = cos::resolve_object(document, *own_resources);
        if (const cos::Dictionary* dict = resolved->as_dict())
            entry.resources = std::make_shared<const cos::Dictionary>(*dict);
        else if (const cos::Stream* s = resolved->as_stream())
            entry.resources = std::make_shared<const cos::Dictionary>(s->dict);
    }
    budget.forms_entered =
        std::min(budget.forms_entered + 1, std::numeric_limits<std::uint64_t>::max() - 1);
    return entry;
}

EditResult<void> collect_images_in_content(
    const cos::Document& document, std::span<const content::Operation> operations,
    const SharedDictionary& resources, ImageGraphicsState& state, const StreamIndexOf& stream_index,
    Visited& visited, FormBudget& budget, std::vector<ImagePlacement>& out,
    std::optional<std::int64_t> enclosing_mcid, bool page_content) {
    const std::optional<cos::Dictionary> xobjects =
        resources ? xobjects_of(document, *resources) : std::nullopt;
    // The MCID each open marked-content sequence of the page's content is
    // drawn in (its own, else the one around it).
    std::vector<std::optional<std::int64_t>> marked;
    const auto current_mcid = [&] { return marked.empty() ? enclosing_mcid : marked.back(); };
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const content::Operation& operation = operations[i];
        if (page_content && (operation.op == "BDC" || operation.op == "BMC")) {
            std::optional<std::int64_t> mcid =
                operation.op == "BDC" && operation.operands.size() >= 2 && resources
                    ? marked_content_id(document, *resources, operation.operands[1])
                    : std::nullopt;
            marked.push_back(mcid ? mcid : current_mcid());
            continue;
        }
        if (page_content && operation.op == "EMC") {
            if (!marked.empty()) marked.pop_back();
            continue;
        }
        if (auto applied = apply_image_graphics_op(state, operation.op, operation.operands);
            !applied)
            return std::unexpected(applied.error());
        if (operation.op != "Do" || operation.operands.empty()) continue;
        const cos::Name* name = operation.operands.front().as_name();
        if (!name) continue;
        if (std::optional<FormEntry> form =
                enter_form_xobject(document, resources, name->bytes, state.ctm, visited, budget)) {
            if (form->reference) visited.push_back(*form->reference);
            ImageGraphicsState inner;
            inner.clip_paths = state.clip_paths;
            inner.ctm = form->matrix;
            inner.clip_box = state.clip_box;
            if (form->bbox) {
                const cos::Rect mapped = content::transform_rect(form->matrix, *form->bbox);
                inner.clip_box = intersect_boxes(state.clip_box, mapped).value_or(cos::Rect{});
            }
            const std::size_t at = stream_index(operation);
            const StreamIndexOf inner_index = [at](const content::Operation&) { return at; };
            EditResult<void> scanned =
                collect_images_in_content(document, *form->operations, form->resources, inner,
                                          inner_index, visited, budget, out, current_mcid(), false);
            if (form->reference) visited.pop_back();
            if (!scanned) return scanned;
            continue;
        }
        if (!xobjects) continue;
        const cos::Object* value = cos::dict_get(*xobjects, name->bytes);
        const cos::Reference* ref = value ? value->as_ref() : nullptr;
        if (!ref) continue;
        const cos::SharedObject object = cos::get_object(document, ref->number);
        const cos::Stream* stream = object->as_stream();
        if (!stream || !cos::dict_get(stream->dict, "Subtype") ||
            !cos::dict_get(stream->dict, "Subtype")->is_name("Image"))
            continue;
        ImagePlacement placement;
        placement.bounds = content::transform_rect(state.ctm, {0, 0, 1, 1});
        placement.visible_box = intersect_boxes(placement.bounds, state.clip_box);
        placement.clip_box = state.clip_box;
        placement.name = base::utf8_lossy(name->bytes);
        placement.clip_paths = state.clip_paths;
        placement.matrix = state.ctm;
        placement.stream_index = stream_index(operation);
        placement.operation_index = i;
        placement.ctm = state.ctm;
        placement.object = *ref;
        placement.width = pixel_count(stream->dict, "Width");
        placement.height = pixel_count(stream->dict, "Height");
        placement.mcid = current_mcid();
        out.push_back(std::move(placement));
    }
    return {};
}

EditResult<std::vector<ImagePlacement>> find_page_images_in_forms(const cos::Document& document,
                                                                  std::size_t page) {
    EditResult<ParsedPage> parsed = parse_page(document, page);
    if (!parsed) return std::unexpected(parsed.error());
    const cos::Dictionary& dict = parsed->entry.dict;
    auto resources = std::make_shared<const cos::Dictionary>(
        resolved_entry_dict(document, dict, "Resources").value_or(cos::Dictionary{}));
    ImageGraphicsState state = image_state_in(cos::page_crop_box(dict, document));
    Visited visited;
    FormBudget budget;
    std::vector<ImagePlacement> out;
    const PageContent& joined = parsed->joined;
    const StreamIndexOf index = [&joined](const content::Operation& operation) {
        return operation_stream_index(joined, operation);
    };
    EditResult<void> scanned = collect_images_in_content(document, parsed->operations, resources,
                                                         state, index, visited, budget, out);
    if (!scanned) return std::unexpected(scanned.error());
    return out;
}

}  // namespace ts::edit
