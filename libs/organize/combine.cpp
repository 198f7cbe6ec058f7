/*
 * Builds one document from pages of several sources, either from a whole plan at once
 * (combine_sources) or source by source through a Combiner. Both ways pass each source through
 * SourceAppend::run, which copies pages and gathers bookmarks, attachments, renamed fields and the
 * identity record. Both then end in finish, which writes what had to wait until every source was
 * seen. A plan also needs its pages put back into plan order between the two, because run appends
 * them source by source.
 */
#include "organize/combine.hpp"

#include <numeric>
#include <unordered_map>

#include "cos/open.hpp"
#include "organize/dedupe.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/outline_tree.hpp"
#include "organize/page_copy.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

// The given indices, each checked, or every page in order.
OrganizeResult<std::vector<std::uint64_t>> chosen_pages(
    const cos::Document& source, const std::optional<std::vector<std::uint64_t>>& indices) {
    // The count is needed on both paths: to list every page, or to check the given indices, which
    // start at zero.
    auto count = count_pages(source);
    if (!count) return std::unexpected(count.error());
    // No list means every page; an empty list means no page and passes through as it is. Repeated
    // indices are kept too, and give the page more than once.
    if (!indices) {
        std::vector<std::uint64_t> all(*count);
        std::iota(all.begin(), all.end(), std::uint64_t{0});
        return all;
    }
    if (auto checked = check_page_indices(*indices, *count); !checked) {
        return std::unexpected(checked.error());
    }
    return *indices;
}

// Copies pages of one source to the end of the target; a bookmark for the
// source when it gave a page, its attachments, and its identity checked
// against the first source's.
struct SourceAppend {
    // The members refer to the caller's variables, so one object serves several runs and must not
    // outlive them. What one run leaves in them, above all the carried record, is what the next
    // one works from.
    cos::Document& target;
    std::vector<SourceBookmark>& bookmarks;
    std::vector<EmbeddedFileEntry>& attachments;
    std::vector<FieldNamePair>& renamed_fields;
    std::optional<CarriedFromFirst>& carried;
    bool& all_equal;

    OrganizeResult<PageCopy> run(std::string_view title, const cos::Document& source,
                                 std::span<const std::uint64_t> indices, bool skip_field_renaming,
                                 bool keep_source_for_intents) {
        // Taken before the copy: the number of pages already there is the position at which the
        // new ones go in.
        auto count = count_pages(target);
        if (!count) return std::unexpected(count.error());
        auto copy = copy_objects_with_map(target, source, indices, *count, skip_field_renaming);
        if (!copy) return std::unexpected(copy.error());
        renamed_fields.insert(renamed_fields.end(), copy->renamed_fields.begin(),
                              copy->renamed_fields.end());
        // Without a new page there is nothing for the bookmark to point to, and front() needs an
        // element. The attachments and the identity below are still taken from such a source.
        if (!copy->new_pages.empty()) {
            bookmarks.push_back({std::string(title), read_source_outline(source, copy->page_map),
                                 copy->new_pages.front()});
        }
        if (auto collected = collect_embedded_files(target, source, attachments); !collected) {
            return std::unexpected(collected.error());
        }
        CarriedMetadata record = read_carried_metadata(source);
        // The first source sets the record and each later one is compared with it. A single
        // difference clears all_equal, and nothing sets it again.
        if (!carried) {
            std::optional<cos::Document> kept;
            // The copy of the whole document is made only for a caller whose source may be gone
            // before finish, and only when there are intents to fetch from it.
            if (keep_source_for_intents && record.output_intents_value) {
                kept = cos::copy_document(source);
            }
            // The object map is copied, not moved, because the page copy that holds it is still
            // returned to the caller.
            carried = CarriedFromFirst{std::move(record), copy->object_map, std::move(kept)};
        } else if (!(record == carried->record)) {
            all_equal = false;
        }
        return copy;
    }
};

// Pairs each object number with its current generation, so that the references match the objects
// they stand for.
std::vector<cos::Reference> live_objects(const cos::Document& document) {
    std::vector<cos::Reference> references;
    for (const std::uint32_t number : cos::object_numbers(document)) {
        references.push_back({number, cos::object_generation(document, number)});
    }
    return references;
}

// The steps after the pages: identity, merged resources, outline and
// attachments.
OrganizeResult<void> finish(cos::Document& document, const cos::Document* first_source,
                            std::optional<CarriedFromFirst>& carried, bool all_equal,
                            std::span<const SourceBookmark> bookmarks,
                            std::vector<EmbeddedFileEntry> attachments) {
    // No source at all leaves carried empty, and sources that disagree leave the document without
    // an identity.
    if (carried && all_equal) {
        if (auto written = write_info_and_xmp(document, first_source, carried->record,
                                              std::move(carried->object_map));
            !written) {
            return written;
        }
    }
    // The list of objects is made at this point, so it includes whatever the identity step added
    // but not the outline objects created below.
    merge_duplicate_resources(document, live_objects(document), false);
    if (auto outline = build_combined_outline(document, bookmarks); !outline) return outline;
    return write_embedded_files(document, std::move(attachments));
}

// All pages wanted from one source, joined from every part that shares its key. new_pages follows
// the order of indices, which lets a PlacedPart address both by position.
struct Group {
    const cos::Document* source = nullptr;
    std::string title;
    std::vector<std::uint64_t> indices;
    std::vector<cos::Reference> new_pages;
};

// Where one part of the plan lies in its group: the positions from start up to, but not including,
// start + count.
struct PlacedPart {
    std::size_t group = 0;
    std::size_t start = 0;
    std::size_t count = 0;
};

}  // namespace

// Starts from new_document, not an empty cos::Document, because the first append already counts
// the target's pages.
Combiner::Combiner(bool skip_renaming)
    : document(cos::new_document()), skip_field_renaming(skip_renaming) {}

// Joins the parts by source first, so that each source is copied in one run with one object map
// and gets one bookmark. For X pages 0 and 1, all of a two-page Y, then X page 4, the groups are X
// {0, 1, 4} and Y {0, 1}. The placed parts are (0, 0, 2), (1, 0, 2) and (0, 2, 1), as group, start
// and count.
OrganizeResult<CombinedDocument> combine_sources(std::span<const CombinePart> parts,
                                                 bool skip_field_renaming) {
    std::vector<Group> groups;
    std::unordered_map<std::uint64_t, std::size_t> group_of_key;
    std::vector<PlacedPart> placed;
    for (const CombinePart& part : parts) {
        // The size of groups is the index a new group will get. For a known key try_emplace
        // changes nothing and returns the earlier index.
        const auto [found, made] = group_of_key.try_emplace(part.source_key, groups.size());
        const std::size_t group = found->second;
        // The first part with a key decides the source and the title; the title of a later part
        // with that key is not used.
        if (made) groups.push_back({part.source, part.title, {}, {}});
        auto indices = chosen_pages(*groups[group].source, part.page_indices);
        if (!indices) return std::unexpected(indices.error());
        std::vector<std::uint64_t>& list = groups[group].indices;
        // The list's size before the insert is the start of this part.
        placed.push_back({group, list.size(), indices->size()});
        list.insert(list.end(), indices->begin(), indices->end());
    }

    CombinedDocument result{cos::new_document(), {}};
    std::vector<SourceBookmark> bookmarks;
    std::vector<EmbeddedFileEntry> attachments;
    std::optional<CarriedFromFirst> carried;
    bool all_equal = true;
    SourceAppend append{result.document,       bookmarks, attachments,
                        result.renamed_fields, carried,   all_equal};
    for (Group& group : groups) {
        // No copy of the source is kept, since the caller's documents stay open until this
        // function returns.
        auto copy =
            append.run(group.title, *group.source, group.indices, skip_field_renaming, false);
        if (!copy) return std::unexpected(copy.error());
        group.new_pages = std::move(copy->new_pages);
    }

    std::vector<PageRef> order;
    // Turns copy order back into plan order: in the example above X gives three pages and Y two,
    // and the result takes X 0 and 1, then Y, then the last of X.
    for (const PlacedPart& part : placed) {
        const std::vector<cos::Reference>& pages = groups[part.group].new_pages;
        // Keeps pages[i] within the pages that were copied; a part that reaches past them adds
        // nothing.
        if (part.start + part.count > pages.size()) continue;
        for (std::size_t i = part.start; i < part.start + part.count; ++i) {
            order.push_back(PageRef{pages[i], {}, nullptr});
        }
    }
    if (auto written = write_page_tree(result.document, order); !written) {
        return std::unexpected(written.error());
    }
    // Groups run in order, so the first one is also the source that set the carried record and its
    // object map.
    const cos::Document* first_source = groups.empty() ? nullptr : groups.front().source;
    if (auto finished = finish(result.document, first_source, carried, all_equal, bookmarks,
                               std::move(attachments));
        !finished) {
        return std::unexpected(finished.error());
    }
    return result;
}

OrganizeResult<void> append_document_pages(
    Combiner& combiner, std::string_view title, const cos::Document& source,
    const std::optional<std::vector<std::uint64_t>>& page_indices) {
    // The indices are checked before the combiner is touched, so a wrong page number leaves it as
    // it was.
    auto indices = chosen_pages(source, page_indices);
    if (!indices) return std::unexpected(indices.error());
    SourceAppend append{combiner.document,       combiner.bookmarks, combiner.attachments,
                        combiner.renamed_fields, combiner.carried,   combiner.all_equal};
    // Unlike in a plan, the source may be closed before finish_combined_document runs, so a copy
    // is kept if it has intents. Every call counts as a source of its own, even for a file
    // appended before.
    auto copy = append.run(title, source, *indices, combiner.skip_field_renaming, true);
    if (!copy) return std::unexpected(copy.error());
    return {};
}

OrganizeResult<cos::Document> finish_combined_document(Combiner combiner) {
    // Points into the combiner, which this function owns until it returns. finish moves only the
    // object map out of the carried record, so the pointer stays valid.
    const cos::Document* kept =
        combiner.carried && combiner.carried->source ? &*combiner.carried->source : nullptr;
    if (auto finished = finish(combiner.document, kept, combiner.carried, combiner.all_equal,
                               combiner.bookmarks, std::move(combiner.attachments));
        !finished) {
        return std::unexpected(finished.error());
    }
    return std::move(combiner.document);
}

OrganizeResult<void> build_combined_outline(cos::Document& document,
                                            std::span<const SourceBookmark> bookmarks) {
    if (bookmarks.empty()) return {};
    // The root and all top-level bookmarks get their numbers first, as null objects, because
    // Parent, Prev and Next refer to objects whose dictionaries do not exist yet. Each is filled
    // in below.
    const cos::Reference root{cos::add_object(document, cos::Object::null()), 0};
    std::vector<cos::Reference> reserved;
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        reserved.push_back({cos::add_object(document, cos::Object::null()), 0});
    }
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        const SourceBookmark& bookmark = bookmarks[i];
        cos::Dictionary dict;
        cos::dict_set(dict, "Title", cos::Object(cos::text_string_object(bookmark.title)));
        cos::dict_set(dict, "Parent", root);
        cos::dict_set(dict, "Dest",
                      cos::Array{cos::Object(bookmark.first_page), cos::name_object("Fit")});
        // The first bookmark has no Prev and the last no Next; a single one has neither.
        if (i > 0) cos::dict_set(dict, "Prev", reserved[i - 1]);
        if (i + 1 < bookmarks.size()) cos::dict_set(dict, "Next", reserved[i + 1]);
        auto written = write_outline_items(document, reserved[i], bookmark.items);
        if (!written) return std::unexpected(written.error());
        // Without items of its own a bookmark gets no First, Last or Count.
        if (*written) {
            cos::dict_set(dict, "First", (*written)->first);
            cos::dict_set(dict, "Last", (*written)->last);
            // In PDF a negative Count marks a closed item, so one source bookmark gives -1.
            cos::dict_set(dict, "Count",
                          cos::Object::integer(-static_cast<std::int64_t>(bookmark.items.size())));
        }
        cos::set_object(document, reserved[i].number, 0, std::move(dict));
    }
    cos::Dictionary outlines;
    cos::dict_set(outlines, "Type", cos::name_object("Outlines"));
    cos::dict_set(outlines, "First", reserved.front());
    cos::dict_set(outlines, "Last", reserved.back());
    // Positive, as the outline itself is open, and equal to the number of sources with pages
    // because their bookmarks are closed.
    cos::dict_set(outlines, "Count",
                  cos::Object::integer(static_cast<std::int64_t>(reserved.size())));
    cos::set_object(document, root.number, 0, std::move(outlines));

    const std::optional<cos::Reference> catalog_ref = cos::trailer_root_ref(document.trailer);
    if (!catalog_ref) return std::unexpected(OrganizeError::no_page_tree());
    auto catalog = editable_dictionary(document, *catalog_ref);
    if (!catalog) return std::unexpected(catalog.error());
    cos::dict_set(*dictionary_of(*catalog), "Outlines", root);
    cos::dict_set(*dictionary_of(*catalog), "PageMode", cos::name_object("UseOutlines"));
    // The catalog is stored back under its own number and generation, so that the trailer's
    // reference still leads to it.
    cos::set_object(document, catalog_ref->number, catalog_ref->generation, std::move(*catalog));
    // recount_outline receives only the document, so it has to wait until the catalog names the
    // new outline.
    if (auto counted = recount_outline(document); !counted) {
        return std::unexpected(to_organize_error(counted.error()));
    }
    return {};
}

}  // namespace ts::organize
