// Applies fixed operations to an arbitrary text taken as a datasets packet
// and as a whole XDP: a text the writer gives back must parse again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "xfa/datasets.hpp"
#include "xfa/datasets_writer.hpp"
#include "xfa/xml_edit.hpp"
#include "xfa/xml_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::xfa;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The values lean on the edges of XML: "1 & <2>" needs escaping, "c d" is not a legal element
    // name, and one entry has an empty text.
    const std::vector<DatasetsOp> ops = {
        DatasetsBatch{{{"a", {{"form1", 0}, {"a", 0}}, "1 & <2>", false},
                       {"b", {{"form1", 0}, {"b", 3}, {"c d", 0}}, "x", false},
                       {"e", {{"form1", 0}, {"e", 0}}, "", true}}},
        DatasetsRemove{{{"form1", 0}, {"c", 0}}},
        DatasetsImport{{{"form1", std::nullopt, {}, "t", {{"v", std::nullopt, {}, "1", {}}}}}},
        DatasetsPicture{{{"form1", 0}, {"img", 0}}, "image/png", "AAAA"},
    };
    // Each operation starts again from the input text, not from the result of the one before, so a
    // refusal doesn't affect the others.
    for (const DatasetsOp& op : ops) {
        for (bool whole : {false, true}) {
            std::vector<std::string> warnings;
            const std::optional<std::string> result = apply_datasets_op(text, whole, op, warnings);
            if (!result) continue;
            // A result may parse as it stands. One made from a bare packet may instead need the
            // wrapper tags around it, as when it has several top-level elements; a whole XDP gets
            // no such second try.
            const bool parses =
                read_xml(*result, kDatasetsNodeLimit).has_value() ||
                (!whole && read_xml(wrapper_start_tag() + *result + std::string(kWrapperEndTag),
                                    kDatasetsNodeLimit)
                               .has_value());
            if (!parses) std::abort();
        }
    }
    return 0;
}
