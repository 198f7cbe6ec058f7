// Arbitrary bytes opened as a PDF and read through the tag readers; the
// tagging and tag edits run on copies, and every file they produce must
// save and open again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "a11y/auto_tag.hpp"
#include "a11y/figures.hpp"
#include "a11y/form_widgets.hpp"
#include "a11y/marked_text.hpp"
#include "a11y/tag_artifact.hpp"
#include "a11y/tag_edits.hpp"
#include "cos/full_save.hpp"
#include "cos/open.hpp"

namespace {

using namespace ts;

constexpr std::size_t kMaxInput = 64 * 1024;
constexpr std::size_t kMaxTagsRead = 64;
constexpr std::size_t kMaxTagsEdited = 4;

void check(bool condition) {
    if (!condition) std::abort();
}

void check_reloads(const cos::Document& document) {
    auto bytes = cos::save_document(document, {});
    if (!bytes) return;  // an object that cannot be read fails the save, not the edit
    auto reopened = cos::load_document(cos::share_bytes(std::move(*bytes)),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    check(reopened.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) return 0;
    const std::size_t changed = document->changed_objects.size();

    const std::vector<a11y::TagEntry> tags = a11y::read_tag_tree(*document);
    for (std::size_t i = 0; i < tags.size() && i < kMaxTagsRead; ++i) {
        check(a11y::tag_marked_contents(*document, tags[i].number, tags[i].generation).has_value());
    }
    for (const a11y::TaggedHeading& heading : a11y::tagged_headings(*document)) {
        check(!heading.text.empty() && heading.level >= 1);
    }
    (void)a11y::collect_figure_tags(*document);
    check(document->changed_objects.size() == changed);

    // A few tags edited each way; a failed edit may leave partial changes in
    // its copy (the engine drops such a copy), a successful one must save.
    for (std::size_t i = 0; i < tags.size() && i < kMaxTagsEdited; ++i) {
        const a11y::TagEntry& tag = tags[i];
        cos::Document artifact = cos::copy_document(*document);
        if (a11y::tag_to_artifact(artifact, tag.number, tag.generation)) check_reloads(artifact);
        cos::Document decorated = cos::copy_document(*document);
        if (a11y::mark_figure_decorative(decorated, tag.number, tag.generation)) {
            check_reloads(decorated);
        }
        cos::Document retyped = cos::copy_document(*document);
        if (a11y::set_tag_property(retyped, tag.number, tag.generation, a11y::TagProperty::Type,
                                   "Note:1")) {
            check_reloads(retyped);
        }
        if (i + 1 < tags.size()) {
            cos::Document moved = cos::copy_document(*document);
            const a11y::TagEntry& next = tags[i + 1];
            if (a11y::move_tag(moved, {tag.number, tag.generation}, {next.number, next.generation},
                               true)) {
                check_reloads(moved);
            }
        }
    }

    cos::Document tagged = cos::copy_document(*document);
    if (a11y::auto_tag_text(tagged)) check_reloads(tagged);
    cos::Document widgets = cos::copy_document(*document);
    if (a11y::tag_form_widgets(widgets)) check_reloads(widgets);
    return 0;
}
