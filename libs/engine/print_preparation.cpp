/*
 * Turns an open session and a print job into the bytes of a print-ready PDF. prepare_for_printing
 * gets a document of its own, copied from the session or loaded from the file's bytes, and checks
 * the printing permission on it before choosing between two paths. The vector path writes the
 * view's layers into that document and hands it to build. The picture path draws each distinct
 * page once, loads the pictures as a new document and sends it through the same build with
 * renumbered pages.
 */
#include "engine/print_preparation.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cos/open.hpp"
#include "engine/page_list.hpp"
#include "engine/page_picture_export.hpp"
#include "engine/permission_queries.hpp"
#include "print/print_ready_pdf.hpp"

namespace ts::engine {
namespace {

using Kind = EngineError::Kind;

// Equal to 2^30. It applies to loading a view-only file and to loading the PDF made of page
// pictures.
constexpr std::uint64_t kPrintDecodeLimit = 1'073'741'824;

EngineError print_failed(std::string text) {
    return EngineError::with_text(Kind::Failed, std::move(text));
}

// Full access is enough by itself, so someone with the owner password can print even when the
// print bit is cleared.
bool printing_allowed(const cos::Document& document) {
    if (!document.security) return true;
    const crypt::Permissions permissions = handler_permissions(document.security);
    return permissions.full_access || (permissions.bits & crypt::kPermPrint) != 0;
}

// Keeps the order of the list. When no layer matches, the array is empty and the caller still
// writes it, which clears the former entry.
cos::Array layer_references(const std::vector<render::LayerState>& layers, bool visible) {
    cos::Array refs;
    for (const render::LayerState& layer : layers) {
        if (layer.visible == visible) {
            refs.push_back(cos::Object(cos::Reference{layer.object_number, layer.generation}));
        }
    }
    return refs;
}

// The default configuration of the copy made to show exactly the layers
// shown on screen, whatever the document's own default.
void apply_view_layers(cos::Document& document, const std::vector<render::LayerState>& layers) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return;
    const cos::SharedObject catalog_object = cos::get_object(document, root->number);
    if (!catalog_object->as_dict()) return;
    // The dictionaries are copies, so the changes count only once they are put back from the
    // inside out: D into the properties, these into the catalog, and the catalog into its object.
    cos::Dictionary catalog = *catalog_object->as_dict();
    const cos::Object* oc_value = cos::dict_get(catalog, "OCProperties");
    if (!oc_value) return;
    std::optional<cos::Dictionary> properties = cos::resolve_dict(document, *oc_value);
    if (!properties) return;
    cos::Dictionary config;
    if (const cos::Object* d = cos::dict_get(*properties, "D")) {
        // Starting from the existing configuration keeps its other entries; a D that is not a
        // dictionary counts as empty.
        config = cos::resolve_dict(document, *d).value_or(cos::Dictionary{});
    }
    // BaseState ON shows each layer that neither list names. Both lists are replaced, not
    // extended: a layer that was OFF by default and is now shown moves to ON and leaves OFF empty.
    cos::dict_set(config, "BaseState", cos::Object::name("ON"));
    cos::dict_set(config, "ON", cos::Object(layer_references(layers, true)));
    cos::dict_set(config, "OFF", cos::Object(layer_references(layers, false)));
    cos::dict_set(*properties, "D", cos::Object(std::move(config)));
    cos::dict_set(catalog, "OCProperties", cos::Object(std::move(*properties)));
    cos::set_object(document, root->number, root->generation, std::move(catalog));
}

std::expected<cos::Bytes, EngineError> build(const cos::Document& document,
                                             const print::PrintJobSettings& settings) {
    std::expected<cos::Bytes, print::PrintError> bytes =
        print::build_print_ready_pdf(document, settings);
    if (!bytes) return std::unexpected(print_failed(bytes.error().message()));
    return std::move(*bytes);
}

// Pictures of the distinct pages, each printed as often and wherever the
// settings place the page.
std::expected<cos::Bytes, EngineError> print_as_pictures(const Session& session,
                                                         const print::PrintJobSettings& settings) {
    // Worked out from the job's own settings, because the plan below sets DocumentOnly: by then
    // the comments are either part of the pictures or left out.
    const bool hide_comments =
        settings.comments_and_forms != print::AnnotationPrint::DocumentAndMarkups &&
        settings.comments_and_forms != print::AnnotationPrint::DocumentAndStamps;
    const PicturePrintPlan plan = plan_picture_printing(settings);
    std::expected<cos::Bytes, std::string> pictures =
        print_pages_as_images(session, plan.pages, *settings.as_image, hide_comments);
    if (!pictures) return std::unexpected(print_failed(pictures.error()));
    // Page k of this PDF must be the picture of plan.pages[k], since the plan's settings count
    // positions in that list.
    cos::PdfResult<cos::Document> loaded =
        cos::load_document(cos::share_bytes(std::move(*pictures)), cos::OpenCredentials::password(),
                           kPrintDecodeLimit);
    if (!loaded) return std::unexpected(print_failed(loaded.error().message()));
    return build(*loaded, plan.settings);
}

}  // namespace

PicturePrintPlan plan_picture_printing(const print::PrintJobSettings& settings) {
    PicturePrintPlan plan;
    std::unordered_map<std::uint64_t, std::uint64_t> position;
    for (const std::uint64_t page : settings.pages) {
        // emplace does nothing for a page already in the map, so a page keeps the position of its
        // first appearance: {3, 1, 3, 7} gives 3→0, 1→1, 7→2.
        if (position.emplace(page, plan.pages.size()).second) plan.pages.push_back(page);
    }
    plan.settings = settings;
    plan.settings.as_image.reset();
    plan.settings.comments_and_forms = print::AnnotationPrint::DocumentOnly;
    for (std::uint64_t& page : plan.settings.pages) page = position.at(page);
    // Label areas follow their pages to the new numbers, or each label
    // would be cut to another page's area.
    plan.settings.label_areas.assign(plan.pages.size(), print::LabelArea{});
    for (std::size_t i = 0; i < plan.pages.size(); ++i) {
        // Areas are looked up by the old page number in the untouched settings. The list may be
        // shorter than the document; a page past its end keeps the default area.
        if (plan.pages[i] < settings.label_areas.size()) {
            plan.settings.label_areas[i] = settings.label_areas[plan.pages[i]];
        }
    }
    return plan;
}

std::expected<cos::Bytes, EngineError> prepare_for_printing(
    Engine& engine, DocumentId id, const print::PrintJobSettings& settings) {
    const Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    // After the branches below exactly one of these two is set, which the last error return relies
    // on.
    std::optional<cos::Document> document;
    std::optional<cos::PdfError> load_error;
    if (session->document) {
        document = cos::copy_document(*session->document);
    } else if (cos::PdfResult<cos::Document> loaded = cos::load_document(
                   session->file_bytes, cos::OpenCredentials::password(session->password),
                   kPrintDecodeLimit)) {
        document = std::move(*loaded);
    } else {
        load_error = loaded.error();
    }
    if (document && !printing_allowed(*document)) {
        return std::unexpected(EngineError::with_text(Kind::NotPermitted, "printing"));
    }
    // Pictures are drawn from the session, not from the copy. As this comes before the test for a
    // missing document, a file that could not be loaded here does not stop picture printing.
    if (settings.as_image) return print_as_pictures(*session, settings);
    // A view-only document whose object layer lists other pages than the
    // view shows is printed from the pages shown, as pictures of them.
    if (!session->document && document &&
        page_list_mismatch(*document, session->structure.inspected.pages)) {
        print::PrintJobSettings shown = settings;
        shown.as_image = print::ImagePrint{};
        return print_as_pictures(*session, shown);
    }
    if (!document) {
        return std::unexpected(EngineError::with_text(Kind::WriteFailed, load_error->message()));
    }
    // An empty list must be skipped: writing it would leave ON and OFF empty under BaseState ON
    // and so show layers that the document hides by default.
    if (!session->render_options.layers->empty()) {
        apply_view_layers(*document, *session->render_options.layers);
    }
    return build(*document, settings);
}

}  // namespace ts::engine
