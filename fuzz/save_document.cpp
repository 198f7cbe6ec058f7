// Opens arbitrary bytes as a PDF, lists its pages with their boxes, and saves
// it in full (with and without object streams) and incrementally. Whatever
// the input, when the document's /Root is a catalog, each saved file must
// open again in our own loader without repair (a full save without any
// warning; an update appended to the old bytes may repeat their warnings) and
// list exactly as many pages as the document it was saved from, also with the
// modification date set (a new information dictionary never takes a number
// that a dangling reference names). A root that is no catalog is saved as it
// is, and the saved file then needs repair as the input did.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cos/full_save.hpp"
#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/snapshot.hpp"

namespace {

using namespace ts::cos;

// Inputs past this are not interesting and only slow the run down.
constexpr std::size_t kMaxInput = 256 * 1024;

// As the loader checks it: /Type /Catalog, or a /Pages entry; the catalog may
// stand directly in the trailer, and a /Pages reference must lead to a
// dictionary.
bool root_is_catalog(const Document& document) {
    const Object* root = dict_get(document.trailer, "Root");
    if (!root) return false;
    const SharedObject object = resolve_object(document, *root);
    const Dictionary* catalog = object->as_dict();
    if (!catalog) return false;
    if (dict_get_name(*catalog, "Type") != "Catalog" && !dict_contains(*catalog, "Pages")) {
        return false;
    }
    auto pages = dict_get_ref(*catalog, "Pages");
    if (!pages) return true;
    const SharedObject tree = get_object(document, pages->number);
    return tree->as_dict() || tree->as_stream();
}

// Whether save_update appends to the old bytes rather than saving in full.
bool appends(const Document& document) {
    return !document.xref_sections->empty() && !document.security_changed &&
           !document.rewrite_required;
}

void expect_reopens(const Document& document, const PdfResult<Bytes>& saved, bool appended) {
    if (!saved || !root_is_catalog(document)) return;
    const std::size_t page_count = collect_pages(document).size();
    auto reopened =
        load_document(share_bytes(*saved), OpenCredentials::password(), kFullDecodeLimit);
    if (!reopened) std::abort();
    if (appended ? reopened->xref_sections->empty() : !reopened->warnings->empty()) std::abort();
    if (collect_pages(*reopened).size() != page_count) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    auto document = load_document(share_bytes(Bytes(data, data + size)),
                                  OpenCredentials::password(), kFullDecodeLimit);
    if (!document) return 0;
    for (const PageEntry& page : collect_pages(*document)) {
        (void)page_display_matrix(page.dict, *document);
        (void)page_display_size(page.dict, *document);
    }
    (void)revision_ends(*document);
    (void)same_as_snapshot(snapshot_state(*document), *document);

    for (const SaveOptions& options :
         {SaveOptions{.mod_date = "D:20240101000000Z", .id_seed = 1, .compress = false},
          SaveOptions{.mod_date = {}, .id_seed = 2, .compress = true}}) {
        expect_reopens(*document, save_document(*document, options), false);
        // An encrypted input is saved with the handler it was opened with,
        // which our loader opens again with the empty password.
        expect_reopens(*document, save_update(*document, options), appends(*document));
    }
    return 0;
}
