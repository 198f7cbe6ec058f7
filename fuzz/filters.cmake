# Decoders of the filters library, one target per filter.
foreach(target flate_decode lzw_decode ascii85_decode asciihex_decode runlength_decode predictor
       jpeg_samples)
  ts_add_fuzzer(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${target}.cpp LIBS ts_filters)
endforeach()
