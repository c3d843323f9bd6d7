# Pellimar's operator, image pass and defaults (portable: built natively
# for tests and into the DLL), and its selector handlers.
add_library(pellimar_operator OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_curve_avx2.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_defaults.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_tone_map.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_image_pass.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_numeric.cpp)
target_include_directories(pellimar_operator PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pellimar_operator PUBLIC gamma_stage frame)

add_library(pellimar_handlers OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_handlers.cpp)
target_include_directories(pellimar_handlers PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pellimar_handlers PUBLIC frame)
# lrint is the curve's rounding (halves to even in the default rounding
# mode); without errno to set, the compiler emits it as one instruction.
# Results are unchanged: no math function here sets errno on these inputs.
target_compile_options(pellimar_operator PRIVATE -fno-math-errno)

# The portable side of Pellimar's settings dialog: its rows and its preview
# computation on the shared dialog machinery.
add_library(pellimar_dialog OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_dialog_rows.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_preview.cpp)
target_include_directories(pellimar_dialog PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pellimar_dialog PUBLIC pellimar_operator ui frame)
# The curve's wider kernels: AVX2 for this one file, never FMA (a fused
# multiply-add rounds once where the curve rounds twice); they run only
# where the processor reports AVX2 (pellimar_tone_map.cpp).
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/pellimar_curve_avx2.cpp
  PROPERTIES COMPILE_OPTIONS "-mavx2;-mno-fma")
