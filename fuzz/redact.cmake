ts_add_fuzzer(redaction_marks ${CMAKE_CURRENT_SOURCE_DIR}/redaction_marks.cpp LIBS ts_redact)
ts_add_fuzzer(redact_patterns ${CMAKE_CURRENT_SOURCE_DIR}/redact_patterns.cpp LIBS ts_redact)
ts_add_fuzzer(redact_content ${CMAKE_CURRENT_SOURCE_DIR}/redact_content.cpp LIBS ts_redact)
ts_add_fuzzer(apply_redactions ${CMAKE_CURRENT_SOURCE_DIR}/apply_redactions.cpp LIBS ts_redact ts_xfa)
