# The GPU renderer's two shaders, compiled to SPIR-V at build time and
# carried in the executable as byte arrays (ts::ui::embedded::imgui_vert_spv
# and imgui_frag_spv).
find_program(GLSLANG_VALIDATOR glslangValidator REQUIRED)
foreach(stage vert frag)
  set(source ${CMAKE_CURRENT_LIST_DIR}/imgui.${stage})
  set(spirv ${CMAKE_CURRENT_BINARY_DIR}/shaders/imgui.${stage}.spv)
  add_custom_command(OUTPUT ${spirv}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/shaders
    COMMAND ${GLSLANG_VALIDATOR} -V --quiet -o ${spirv} ${source}
    DEPENDS ${source} VERBATIM)
  ts_embed_bytes(ts_ui ts::ui::embedded imgui_${stage}_spv ${spirv})
endforeach()
