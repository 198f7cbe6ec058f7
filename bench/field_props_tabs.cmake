# One frame of the Field Properties dialog's Calculate tab for a field of a
# 100,000-field form, beside an empty frame of the same context.
ts_add_benchmark(field_props_tabs ${CMAKE_CURRENT_SOURCE_DIR}/field_props_tabs.cpp LIBS ts_ui)
