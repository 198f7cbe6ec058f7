# One frame of the Accessibility tab with every rule failed, each with the
# most findings the checker keeps, all of them listed; beside a frame of
# the tab before any check.
ts_add_benchmark(checker_panel ${CMAKE_CURRENT_SOURCE_DIR}/checker_panel.cpp LIBS ts_ui)
