#pragma once
// The FDF writer: field values and comments as a complete FDF file. Comments
// are copied with every object they reach, under fixed budgets: the export
// either finishes within them or fails as a whole.
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "cos/document.hpp"
#include "xfdf/form_data.hpp"

namespace ts::xfdf {

inline constexpr std::uint64_t kFdfValueBudget = 100'000;
inline constexpr std::uint64_t kFdfByteBudget = 64ull * 1024 * 1024;
inline constexpr std::size_t kFdfObjectLimit = 100'000;
inline constexpr std::size_t kFdfCommentLimit = 100'000;
inline constexpr std::size_t kFdfHrefLimit = 8 * 1024 * 1024;
inline constexpr int kFdfNestingLimit = 64;
inline constexpr int kFdfTypeReferenceLimit = 64;

struct FdfPending {
    cos::Reference source;
    std::size_t position = 0;  // in FdfExportState::objects
};

struct FdfExportState {
    explicit FdfExportState(const cos::Document& document) : source(document) {}

    // Entry i is FDF object i + 2; object 1 is the catalog.
    std::vector<cos::Object> objects;
    std::vector<FdfPending> pending;
    std::map<cos::Reference, std::uint32_t> reference_map;
    std::uint64_t values_left = kFdfValueBudget;
    std::uint64_t bytes_left = kFdfByteBudget;
    const cos::Document& source;
};

FormDataResult<cos::Bytes> export_fdf(const cos::Document& document, bool include_comments,
                                      bool include_fields, std::string_view href);

FormDataResult<cos::Object> copy_fdf_value(FdfExportState& state, const cos::Object& value,
                                           int depth);
FormDataResult<cos::Dictionary> copy_fdf_dictionary(FdfExportState& state,
                                                    const cos::Dictionary& dictionary, int depth);
FormDataResult<void> copy_fdf_entry(FdfExportState& state, cos::Dictionary& target,
                                    std::string_view key, const cos::Object& value, int depth);

}  // namespace ts::xfdf
