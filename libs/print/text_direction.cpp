/*
 * Decides whether a page's text mostly runs upwards by letting its text-showing operators vote.
 * The page's content is scanned with the current matrix and the text matrix tracked; drawn forms
 * are walked recursively with the same vote count and budget. Upward text adds a vote, downward
 * text takes one away, and a positive total means yes. The budget bounds the work, so a very long
 * page is judged by the part read before it ran out.
 */
#include "print/text_direction.hpp"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "content/content_scan.hpp"
#include "content/operands.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "edit/operand_geometry.hpp"
#include "print/print_ready_pdf.hpp"

namespace ts::print {
namespace {

using cos::Matrix;

constexpr std::size_t kSavedMatrices = 256;
constexpr int kDeepestFormWalk = 3;  // forms are walked below depths 0 to 3
// Starting a form's walk costs as much as this many bytes of its content
// per operation, so that forms of mere comments or white space count too.
constexpr std::size_t kBytesPerOperation = 256;

// Serves one page: votes, budget and decoded forms carry over between nested walks, so a second
// page needs a new object. The document is held by reference and must outlive it.
class TextDirectionWalk {
  public:
    explicit TextDirectionWalk(const cos::Document& document) : document_(document) {}

    // Walks one content; false once the budget is spent.
    bool walk(std::span<const std::uint8_t> bytes, const Matrix& start,
              const cos::Dictionary& resources, int depth) {
        Matrix ctm = start;
        std::vector<Matrix> saved;
        // The first row of the text matrix, the direction of the baseline. Shifts cannot change
        // it, so operators that only move the text position are not tracked.
        double ta = 1, tb = 0;
        const std::size_t ends[1] = {bytes.size()};
        content::scan_content(bytes, ends, [&](const content::OperationView& op) {
            if (spent_ >= kTextDirectionBudget) return false;
            ++spent_;
            const std::string_view name = op.op;
            if (name == "q") {
                if (saved.size() < kSavedMatrices) saved.push_back(ctm);
            } else if (name == "Q") {
                if (saved.empty()) {
                    // A Q without a matching q falls back to the matrix this content started with,
                    // so a form cannot undo its caller's matrix.
                    ctm = start;
                } else {
                    ctm = saved.back();
                    saved.pop_back();
                }
            } else if (name == "cm") {
                // The new matrix goes on the left, so it applies before the current one.
                // Unreadable operands count as the identity and change nothing.
                ctm = content::multiply_matrix(
                    content::operands_matrix(op.operands).value_or(Matrix{}), ctm);
            } else if (name == "BT") {
                ta = 1;
                tb = 0;
            } else if (name == "Tm") {
                const std::optional<Matrix> m = content::operands_matrix(op.operands);
                ta = m ? m->a : 1;
                tb = m ? m->b : 0;
            } else if (name == "Tj" || name == "TJ" || name == "'" || name == "\"") {
                // Takes the baseline direction through the current matrix. With no scaling and a
                // text matrix of 0 1 -1 0 this gives x = 0, y = 1, an upward vote. Text at exactly
                // 45 degrees, or flatter, casts none.
                const double x = ctm.a * ta + ctm.c * tb;
                const double y = ctm.b * ta + ctm.d * tb;
                if (y > std::fabs(x)) {
                    ++votes_;
                } else if (y < -std::fabs(x)) {
                    --votes_;
                }
            } else if (name == "Do" && depth <= kDeepestFormWalk) {
                // Passing on false ends this scan too, so a spent budget stops the outer contents
                // as well.
                return walk_form(op.operands, ctm, resources, depth);
            }
            return true;
        });
        return spent_ < kTextDirectionBudget;
    }

    std::int64_t votes() const { return votes_; }

  private:
    // True also covers what cannot be walked, such as an image, a missing entry or a failed
    // decode: the scan goes on after it. False is kept for a spent budget.
    bool walk_form(std::span<const cos::Object> operands, const Matrix& ctm,
                   const cos::Dictionary& resources, int depth) {
        if (operands.size() != 1 || !operands[0].as_name()) return true;
        const cos::Object* xobjects_value = cos::dict_get(resources, "XObject");
        if (!xobjects_value) return true;
        const std::optional<cos::Dictionary> xobjects =
            cos::resolve_dict(document_, *xobjects_value);
        if (!xobjects) return true;
        const cos::Object* entry = cos::dict_get(*xobjects, operands[0].as_name()->bytes);
        if (!entry) return true;
        const cos::SharedObject object = cos::resolve_object(document_, *entry);
        const cos::Stream* form = object->as_stream();
        if (!form || cos::dict_get_name(form->dict, "Subtype") != "Form") return true;
        const std::shared_ptr<const cos::Bytes> data = decoded_form(entry, *form);
        if (!data) return true;
        // A form of 1000 bytes costs 1 + 3 = 4 operations up front. Capping the cost at one budget
        // keeps the sum from overflowing.
        const std::size_t start_cost = 1 + data->size() / kBytesPerOperation;
        spent_ += std::min(start_cost, kTextDirectionBudget);
        if (spent_ >= kTextDirectionBudget) return false;
        Matrix matrix;
        if (const cos::Object* value = cos::dict_get(form->dict, "Matrix")) {
            matrix = content::read_matrix_object(document_, *value).value_or(Matrix{});
        }
        std::optional<cos::Dictionary> own;
        if (const cos::Object* value = cos::dict_get(form->dict, "Resources")) {
            own = cos::resolve_dict(document_, *value);
        }
        // The form's matrix applies first, then the one in force where it is drawn. A form without
        // resources of its own uses its caller's.
        return walk(*data, content::multiply_matrix(matrix, ctm), own ? *own : resources,
                    depth + 1);
    }

    // Each form is decoded once per page, however often it is drawn.
    std::shared_ptr<const cos::Bytes> decoded_form(const cos::Object* entry,
                                                   const cos::Stream& form) {
        const cos::Reference* ref = entry->as_ref();
        if (ref) {
            if (const auto found = forms_.find(ref->number); found != forms_.end()) {
                return found->second;
            }
        }
        cos::PdfResult<cos::Bytes> decoded = cos::decode_stream(form, cos::kMaxDecodeLimit);
        std::shared_ptr<const cos::Bytes> data =
            decoded ? std::make_shared<const cos::Bytes>(std::move(*decoded)) : nullptr;
        // A failed decode is stored as null, so it is not tried again. A form without a reference
        // has no number to store it under.
        if (ref) forms_.emplace(ref->number, data);
        return data;
    }

    const cos::Document& document_;
    std::size_t spent_ = 0;
    std::int64_t votes_ = 0;
    std::unordered_map<std::uint32_t, std::shared_ptr<const cos::Bytes>> forms_;
};

}  // namespace

bool page_text_runs_up(const cos::Document& document, std::uint64_t page) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    return page < pages.size() && page_entry_text_runs_up(document, pages[page]);
}

bool page_entry_text_runs_up(const cos::Document& document, const cos::PageEntry& page) {
    const cos::Dictionary& dict = page.dict;
    const Matrix start =
        edit::invert_matrix(cos::page_display_matrix(dict, document)).value_or(Matrix{});
    cos::Dictionary resources;
    if (const cos::Object* value = cos::dict_get(dict, "Resources")) {
        resources = cos::resolve_dict(document, *value).value_or(cos::Dictionary{});
    }
    const cos::Bytes content = page_content_bytes(document, dict);
    TextDirectionWalk walk(document);
    // The result is not needed: if the budget ran out, the votes so far decide. A tie, or a page
    // without text, gives false.
    walk.walk(content, start, resources, 0);
    return walk.votes() > 0;
}

}  // namespace ts::print
