// Opens arbitrary bytes as a PDF, reads every object it lists and walks the
// page tree from /Root /Pages through /Kids (bounded), as a viewer would;
// then reads each earlier revision in place, where no object may take its
// bytes from past the revision's end.
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "cos/open.hpp"
#include "cos/snapshot.hpp"

namespace {

using namespace ts::cos;

// Limits the objects read from the document, and separately those read from each earlier revision.
constexpr std::size_t kMaxObjects = 20000;
// Compared with the size of the seen set, which grows only for nodes reached through a reference.
// Nodes written directly inside Kids are held by the depth limit and the input's own size.
constexpr std::size_t kMaxPageNodes = 10000;
constexpr std::size_t kMaxDepth = 64;

// Visits one page tree node and then its Kids, depth first. seen is shared by the whole walk,
// while depth belongs to the current branch.
void walk_pages(const Document& document, const Object& node, std::size_t depth,
                std::unordered_set<std::uint32_t>& seen) {
    if (depth > kMaxDepth || seen.size() > kMaxPageNodes) return;
    if (const Reference* ref = node.as_ref()) {
        // Stops loops and repeated visits: a kid that refers back to its parent finds the number
        // already present and returns. The number goes in before the node is resolved, so this
        // also holds for a node that lists itself.
        if (!seen.insert(ref->number).second) return;
    }
    auto dict = resolve_dict(document, node);
    if (!dict) return;
    // Count and Contents may themselves be references, so resolving them exercises further reads;
    // the results are not needed.
    if (const Object* count = dict_get(*dict, "Count")) (void)resolve_object(document, *count);
    if (const Object* contents = dict_get(*dict, "Contents")) (void)resolve_object(document, *contents);
    const Object* kids = dict_get(*dict, "Kids");
    if (!kids) return;
    // list must stay in scope during the loop, because array points into the object it holds and
    // the recursion resolves further objects meanwhile.
    SharedObject list = resolve_object(document, *kids);
    if (const Array* array = list->as_array()) {
        for (const Object& kid : *array) walk_pages(document, kid, depth + 1, seen);
    }
}

void read_earlier_revisions(const Document& document) {
    // At most four revisions are reopened, which bounds the cost of inputs with many revision
    // ends.
    std::vector<std::uint64_t> ends = revision_ends(document);
    if (ends.size() > 4) ends.resize(4);
    for (std::uint64_t end : ends) {
        auto earlier = reopen_file_prefix(document, static_cast<std::size_t>(end));
        if (!earlier) continue;
        std::vector<std::uint32_t> numbers = object_numbers(*earlier);
        if (numbers.size() > kMaxObjects) numbers.resize(kMaxObjects);
        for (std::uint32_t n : numbers) {
            SharedObject object = get_object(*earlier, n);
            const Stream* stream = object->as_stream();
            // stream->end can be compared with the revision's end only when the stream's data is
            // the file buffer itself; with another buffer it would be an offset into different
            // bytes. For a revision ending at 500, a stream ending at 500 passes and one ending at
            // 501 traps.
            if (stream && stream->data == earlier->file_bytes && stream->end > end) {
                __builtin_trap();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SharedBytes bytes = share_bytes(Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = load_document(bytes, OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    std::vector<std::uint32_t> numbers = object_numbers(*document);
    if (numbers.size() > kMaxObjects) numbers.resize(kMaxObjects);
    for (std::uint32_t n : numbers) (void)get_object(*document, n);

    // The same numbers are read again through the cache-trimming reader, on a clone, so the page
    // walk below still works on the original document.
    DocumentCopy walk = clone_document(*document);
    for (std::uint32_t n : numbers) (void)get_object_trimming_cache(walk, n);

    // A missing root, catalog or Pages entry skips only the page walk; the earlier revisions are
    // read regardless.
    if (auto root = trailer_root_ref(document->trailer)) {
        if (auto catalog = resolve_dict(*document, Object(*root))) {
            if (const Object* pages = dict_get(*catalog, "Pages")) {
                std::unordered_set<std::uint32_t> seen;
                walk_pages(*document, *pages, 0, seen);
            }
        }
    }
    read_earlier_revisions(*document);
    return 0;
}
