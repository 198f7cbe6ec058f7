/*
 * Checks the selected marks and builds their overlays first, so a refusal there leaves the
 * document as it was; only then does it change pages, annotations, fields, tags, the XFA and
 * resources. Marks travel as one group per page, and the same rectangles, worked out per group,
 * serve the rewriting and the final check. What the page pass removes is collected and handed to
 * the later resource pass, while one report is filled along the way. The first step that fails
 * ends the run with its error, and the check comes last so that it sees the result of all the
 * others.
 */
#include "redact/apply_redactions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "cos/page_tree.hpp"
#include "edit/stamp.hpp"
#include "fonts/win_ansi.hpp"
#include "forms/field_tree.hpp"
#include "redact/annotation_pass.hpp"
#include "redact/annotation_tags.hpp"
#include "redact/content_interpreter.hpp"
#include "redact/overlay.hpp"
#include "redact/page_rewrite.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/shared_resources.hpp"
#include "redact/xfa_removal.hpp"

namespace ts::redact {
namespace {

// Keeps the order in which the marks were read, which page_groups relies on. The list only
// filters: its order and repeated entries don't matter, and a page without marks adds nothing, so
// the result may be empty.
std::vector<RedactionMark> selected_marks(const cos::Document& document,
                                          std::optional<std::span<const std::uint64_t>> pages) {
    std::vector<RedactionMark> marks = read_redaction_marks(document);
    if (pages) {
        std::erase_if(marks, [&](const RedactionMark& mark) {
            return std::find(pages->begin(), pages->end(), mark.page) == pages->end();
        });
    }
    return marks;
}

// The standard fonts that draw overlays know only WinAnsi characters.
RedactResult<void> check_overlay_texts(std::span<const RedactionMark> marks) {
    // This runs before any change to the document, which is what makes "nothing was redacted" in
    // the message true. It stops at the first mark with a character that can't be drawn.
    for (const RedactionMark& mark : marks) {
        const std::optional<char32_t> c = fonts::first_unencodable_char(mark.overlay_text);
        if (!c) continue;
        // Page indexes count from zero, while messages count from one.
        const std::string place =
            fmt::format("the overlay text of a redaction mark on page {}", mark.page + 1);
        return std::unexpected(RedactError::Message{
            fonts::unencodable_char_message(*c, place) +
            "; change or clear that mark's overlay text, then apply again (nothing was "
            "redacted)"});
    }
    return {};
}

// Compares each mark with the last group only, so marks of one page have to be adjacent: pages 1,
// 4, 4 give two groups, but 4, 1, 4 would give three and page 4 would be rewritten twice. Every
// group holds at least one mark.
std::vector<PageGroup> page_groups(std::vector<RedactionMark> marks) {
    std::vector<PageGroup> groups;
    for (RedactionMark& mark : marks) {
        if (groups.empty() || groups.back().page != mark.page) groups.push_back({mark.page, {}});
        groups.back().marks.push_back(std::move(mark));
    }
    return groups;
}

// Within this much of the visible page's edges a mark covers it whole.
constexpr double kWholePageSlack = 0.5;

// With a visible area of [100 100 500 700], a mark starting at x = 100.4 still covers it and one
// starting at 100.6 does not. A mark larger than the area covers it too.
bool covers(const cos::Rect& mark, const cos::Rect& area) {
    return mark.x0 <= area.x0 + kWholePageSlack && mark.y0 <= area.y0 + kWholePageSlack &&
           mark.x1 >= area.x1 - kWholePageSlack && mark.y1 >= area.y1 - kWholePageSlack;
}

// The group's mark rectangles. A mark over the whole visible page stands
// for the whole page: it reaches over the media box too, so that nothing
// drawn outside the crop box (not shown, but still in the file) survives.
std::vector<cos::Rect> mark_rects(const cos::Document& document, const PageGroup& group,
                                  const cos::Dictionary& page) {
    const cos::Rect visible = cos::page_crop_box(page, document);
    // Without a readable /MediaBox the crop box stands in, and widening then only closes the slack
    // at the edges.
    const cos::Rect media =
        cos::read_rect(document, cos::dict_get(page, "MediaBox")).value_or(visible);
    std::vector<cos::Rect> rects;
    for (const RedactionMark& mark : group.marks) {
        // Works on a copy, so the group keeps the rectangles as they were marked.
        for (cos::Rect rect : mark.rects) {
            if (covers(rect, visible)) {
                // Takes the union, so a mark never shrinks: [100 100 500 700] on a media box of [0
                // 0 612 792] becomes the whole media box.
                rect = {std::min(rect.x0, media.x0), std::min(rect.y0, media.y0),
                        std::max(rect.x1, media.x1), std::max(rect.y1, media.y1)};
            }
            rects.push_back(rect);
        }
    }
    return rects;
}

// The thumbnail pictures the page as it was, and /PieceInfo holds a
// producer's own copy of its content: neither may outlive the redaction.
void drop_page_copies(cos::Document& document, const cos::PageEntry& page) {
    // Reads the object afresh, because `page` dates from before the page was rewritten and storing
    // its dictionary would bring the old entries back. The edit is made on a clone and stored only
    // if something was removed.
    cos::Object stored = cos::clone_object(*cos::get_object(document, page.number));
    cos::Dictionary* dict = dictionary_of(stored);
    if (dict == nullptr) return;
    // Both removals run before the test below; written inside the ||, the second would be skipped
    // whenever the first succeeded.
    const bool thumb = cos::dict_remove(*dict, "Thumb").has_value();
    const bool piece = cos::dict_remove(*dict, "PieceInfo").has_value();
    if (thumb || piece) cos::set_object(document, page.number, page.generation, std::move(stored));
}

// Takes each marked page through its content, its annotations and its private copies in turn. Form
// fields and tags can involve several pages, so they are dealt with once, after the loop.
RedactResult<void> redact_pages(cos::Document& document, std::span<const PageGroup> groups,
                                RedactionReport& report, RemovedResources& removed) {
    // Built once, before the first page changes, so every page is matched against the form as it
    // was.
    const FieldWidgetIndex widgets = field_widget_index(forms::read_form_fields(document));
    FieldsToDelete fields;
    // Annotations that leave the pages must leave the tags too, or the
    // full save still writes them through an object reference.
    const ObjectIdSet listed_before = annotation_ids_on_pages(document);
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    for (const PageGroup& group : groups) {
        // The marks were read from this same page list.
        if (group.page >= pages.size()) {
            return std::unexpected(RedactError::UnreadablePage{group.page + 1});
        }
        const cos::PageEntry& page = pages[group.page];
        // The content and the annotations are tested against the same rectangles, so a whole-page
        // mark reaches outside the crop box for both.
        const std::vector<cos::Rect> rects = mark_rects(document, group, page.dict);
        if (auto done = rewrite_redacted_page(document, page, group.page, rects, report, removed);
            !done) {
            return done;
        }
        if (auto done = remove_annotations_under_marks(document, {page.number, page.generation},
                                                       group, rects, widgets, fields, report);
            !done) {
            return done;
        }
        drop_page_copies(document, page);
    }
    if (auto done = delete_collected_fields(document, fields.names, report); !done) return done;

    // Comparing the lists before and after also catches annotations that left when fields were
    // deleted, and spares one that another page still lists.
    const ObjectIdSet listed_after = annotation_ids_on_pages(document);
    ObjectIdSet gone;
    for (const ObjectId& id : listed_before) {
        if (!listed_after.contains(id)) gone.insert(id);
    }
    if (gone.empty()) return {};
    return clean_tags_of_removed_annotations(document, gone);
}

// A form without XFA returns at once and `remove` isn't called. `xfa_removed` follows the packets
// returned: an XFA entry whose removal names no packet is taken out but not reported.
RedactResult<void> remove_xfa_form(cos::Document& document, const XfaRemoval& xfa,
                                   RedactionReport& report) {
    if (!xfa.is_xfa_form(document)) return {};
    auto packets = xfa.remove(document);
    if (!packets)
        return std::unexpected(RedactError::Edit{edit::EditError::message(packets.error())});
    report.xfa_removed = !packets->empty();
    return {};
}

RedactResult<void> stamp_overlays(cos::Document& document, std::span<const PageOverlay> overlays) {
    for (const PageOverlay& overlay : overlays) {
        // A page whose marks have neither fill nor text has no bytes to draw, and gets no stream.
        if (overlay.bytes.empty()) continue;
        // The name given here has to stay the one that contents_without_overlays looks for, or
        // verify would count the overlay text as content left under the marks.
        auto stamped =
            edit::stamp_page_content(document, overlay.page, "Redaction",
                                     cos::Bytes(overlay.bytes.begin(), overlay.bytes.end()));
        if (!stamped) return std::unexpected(RedactError::Edit{std::move(stamped.error())});
    }
    return {};
}

// The run's own overlays lie under the marks and are left out; anything
// else still found there fails the run.
RedactResult<void> verify(cos::Document& document, std::span<const PageGroup> groups) {
    // Collected again, because the page dictionaries gathered before the rewriting are out of
    // date.
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    std::uint64_t found = 0;
    for (const PageGroup& group : groups) {
        if (group.page >= pages.size())
            return std::unexpected(RedactError::UnreadablePage{group.page + 1});
        const cos::PageEntry& page = pages[group.page];
        auto contents = read_page_contents(document, page.dict, group.page);
        if (!contents) return std::unexpected(contents.error());
        const std::vector<cos::Bytes> kept = contents_without_overlays(document, *contents);
        // A page without readable /Resources is read with an empty dictionary instead of failing
        // here.
        const cos::Object* entry = cos::dict_get(page.dict, "Resources");
        const cos::Dictionary resources =
            entry ? resolved_dictionary(document, *entry).value_or(cos::Dictionary{})
                  : cos::Dictionary{};
        // The counting pass gets a report of its own, so what it counts doesn't add to the
        // caller's figures.
        RedactionReport scratch;
        RedactionContext context =
            new_redaction_context(mark_rects(document, group, page.dict), true, scratch);
        const RedactedContent left =
            redact_content_stream(document, context, kept, resources, cos::Matrix{});
        // Content that can't be read whole can't be shown to be empty under the marks, so it
        // counts as a failure and not as zero finds.
        if (left.unreadable_content)
            return std::unexpected(RedactError::UnreadablePage{group.page + 1});
        found += left.found_count;
    }
    // Finds are added up over all pages first, so the error carries the total and not the first
    // page's share.
    if (found > 0) return std::unexpected(RedactError::NotVerified{found});
    return {};
}

}  // namespace

std::vector<cos::Bytes> contents_without_overlays(const cos::Document& document,
                                                  const PageContents& contents) {
    std::vector<cos::Bytes> kept;
    // Object i and bytes i belong to the same stream; the loop ends with the shorter list, so
    // neither is read past its end.
    for (std::size_t i = 0; i < contents.objects.size() && i < contents.bytes.size(); ++i) {
        const cos::SharedObject object = cos::resolve_object(document, contents.objects[i]);
        const cos::Dictionary* dict = dictionary_of(*object);
        const cos::Object* tag = dict ? cos::dict_get(*dict, "TSMark") : nullptr;
        // Only a /TSMark whose value is the name Redaction is left out. Streams without that
        // entry, or stamped under another name, are kept.
        if (tag != nullptr && tag->is_name("Redaction")) continue;
        kept.push_back(contents.bytes[i]);
    }
    return kept;
}

RedactResult<RedactionReport> apply_redactions(cos::Document& document,
                                               std::optional<std::span<const std::uint64_t>> pages,
                                               const XfaRemoval& xfa) {
    std::vector<RedactionMark> marks = selected_marks(document, pages);
    if (marks.empty()) return std::unexpected(RedactError::NoMarks{});
    if (auto checked = check_overlay_texts(marks); !checked) {
        return std::unexpected(checked.error());
    }
    RedactionReport report;
    // Has to be read before the marks are moved into their groups on the next line.
    report.marks_applied = marks.size();
    const std::vector<PageGroup> groups = page_groups(std::move(marks));
    report.pages_with_marks = groups.size();
    std::uint64_t budget = kOverlayBudget;
    std::vector<PageOverlay> overlays;
    for (const PageGroup& group : groups) {
        auto overlay = build_page_overlay(group, budget);
        // Nothing has been changed yet, so an overlay that can't be built leaves the document
        // untouched.
        if (!overlay) return std::unexpected(overlay.error());
        overlays.push_back(std::move(*overlay));
    }

    // From here on the document changes. The marked pages are stored again:
    // one written into /Kids is given an object of its own first.
    std::vector<std::size_t> indexes;
    for (const PageGroup& group : groups) indexes.push_back(group.page);
    cos::pages_with_objects(document, std::vector<std::uint64_t>(indexes.begin(), indexes.end()));
    if (auto localized = localize_page_resources(document, indexes); !localized) {
        return std::unexpected(std::move(localized.error()));
    }
    // Filled while the pages are rewritten and used further down, once the overlays are stamped,
    // to clear the page resources.
    RemovedResources removed;
    if (auto done = redact_pages(document, groups, report, removed); !done) {
        return std::unexpected(done.error());
    }
    if (auto done = remove_xfa_form(document, xfa, report); !done)
        return std::unexpected(done.error());
    if (auto done = stamp_overlays(document, overlays); !done) return std::unexpected(done.error());
    if (auto done = rewrite_page_resources(document, removed.xobjects, removed.properties); !done) {
        return std::unexpected(done.error());
    }
    if (auto done = verify(document, groups); !done) return std::unexpected(done.error());
    // Changes merely appended to a PDF would leave the removed content in the file's earlier
    // bytes. The flag is set only after the check has passed, so a failed run doesn't set it here.
    document.rewrite_required = true;
    return report;
}

}  // namespace ts::redact
