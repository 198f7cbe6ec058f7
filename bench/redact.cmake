# The sensitive-text finders over a large page text, beside ICU regular
# expressions for two of the same patterns.
ts_add_benchmark(redact_patterns ${CMAKE_CURRENT_SOURCE_DIR}/redact_patterns.cpp
                 LIBS ts_redact PkgConfig::ICU)
