// Predictors over arbitrary data. The first twelve bytes choose the
// parameters: predictor, colours and bits per component one byte each (small
// values map to valid ones, the rest stay as they are so invalid values are
// tried too), then one byte choosing between a small Columns and a raw
// signed 64-bit one (huge or negative) read from the next eight bytes.
#include "filters/predictor.hpp"

#include <cstdint>

#include "filters/testing/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 12;
    if (size < kHeader) return 0;
    constexpr std::int64_t kPredictors[] = {1, 2, 10, 11, 12, 13, 14, 15};
    constexpr std::int64_t kBits[] = {1, 2, 4, 8, 16};
    ts::filters::FilterSpec params;
    params.predictor = data[0] < 8 ? kPredictors[data[0]] : data[0];
    params.colors = data[1];
    params.bits_per_component = data[2] < 5 ? kBits[data[2]] : data[2];
    std::uint64_t columns = 0;
    for (std::size_t i = 4; i < kHeader; ++i) columns = columns << 8 | data[i];
    params.columns = data[3] & 0x80 ? static_cast<std::int64_t>(columns)
                                    : static_cast<std::int64_t>(columns % 64);

    ts::filters::Bytes input(data + kHeader, data + size);
    const std::size_t input_size = input.size();
    auto result = ts::filters::apply_predictor(params, std::move(input), "FlateDecode");
    // Predictors never make data longer.
    ts::filters::testing::check_step(result, input_size);
    return 0;
}
