#include "engine/adapters/data_exchange.hpp"

namespace ts::engine {

std::expected<FormDataSet, std::string> import_field_values(const cos::Bytes&) {
    return std::unexpected("reading form data is not available yet");
}

std::expected<std::string, std::string> export_form_data_csv(const std::vector<FormDataSet>&) {
    return std::unexpected("writing form data is not available yet");
}

std::expected<void, std::string> import_comments(cos::Document&, const cos::Bytes&) {
    return std::unexpected("importing comments is not available yet");
}

}  // namespace ts::engine
