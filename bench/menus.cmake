# The Edit and View menus drawn from the command table beside plain menu items.
ts_add_benchmark(menu_bar ${CMAKE_CURRENT_SOURCE_DIR}/menu_bar.cpp LIBS ts_ui)
