#pragma once
// Storing the datasets packet: the operations edit the packet's text, the
// result is checked and written back as a new compressed stream in the
// encoding it was read in, and the AcroForm is stored again. Problems with
// the form's content are warnings; the document is then left as it was.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "xfa/datasets_writer.hpp"
#include "xfa/xfa_error.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {

struct StoreOutcome {
    std::vector<std::string> warnings;
    // The stream that now holds the datasets (or the whole XDP).
    std::optional<cos::Reference> datasets_ref;
    bool written = false;
};

// `reusable`: the datasets_ref of an earlier store into this document; a
// packet entry that still points at it is replaced in place.
std::expected<StoreOutcome, XfaError> store_datasets(cos::Document& document,
                                                     const std::vector<DatasetsOp>& ops,
                                                     std::optional<cos::Reference> reusable);

cos::Reference store_datasets_stream(cos::Document& document, const cos::Object& old_value,
                                     std::optional<cos::Reference> reusable,
                                     std::string_view bytes);

std::optional<XfaText> read_datasets_text(const cos::Document& document, const cos::Object& packet,
                                          std::vector<std::string>& warnings);

inline constexpr std::size_t kDatasetsTextLimit = 50'331'648;  // 48 MiB

bool check_datasets_text(std::string_view text, bool whole_xdp, std::vector<std::string>& warnings);

std::optional<std::string> apply_datasets_ops(std::string_view text, bool whole_xdp,
                                              const std::vector<DatasetsOp>& ops,
                                              std::vector<std::string>& warnings);

std::string encode_xfa_text(std::string_view text, XfaTextEncoding encoding);

// The position of the "datasets" name among the items (even positions
// only, with an item after it).
std::optional<std::size_t> find_datasets_entry(const cos::Document& document,
                                               const cos::Array& items);

}  // namespace ts::xfa
