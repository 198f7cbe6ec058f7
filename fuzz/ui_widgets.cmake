# Line breaking of the right-to-left label: comment texts come from documents.
ts_add_fuzzer(rtl_wrap ${CMAKE_CURRENT_SOURCE_DIR}/rtl_wrap.cpp LIBS ts_ui)
