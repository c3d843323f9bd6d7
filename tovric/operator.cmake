# Tovric's operator, portable: built into the plug-in and natively for the
# tests. The gamma stage is a library of its own because Pellimar links it
# too, with the exponential's table and the processor check it shares.
add_library(gamma_stage OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/cpu_features.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/exp2_table.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gamma_stage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gamma_pow.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gamma_pow_avx2.cpp)
target_include_directories(gamma_stage PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(gamma_stage PUBLIC frame ui)

add_library(tovric_operator OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/half_size.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/image_pass.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/local_tone_map.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/luminance_blur.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/neighbourhood_filters.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/operator_kernels.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/operator_kernels_avx2.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/operator_kernels_sse2.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/operator_math.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pass_chain.cpp)
target_include_directories(tovric_operator PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tovric_operator PUBLIC gamma_stage frame ui)
# The wider kernels: AVX2 for these files alone, never FMA (a fused multiply-add
# rounds once where the formulas round twice). They run only where the
# processor reports AVX2 (operator_kernels.cpp, gamma_pow.cpp).
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/operator_kernels_avx2.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gamma_pow_avx2.cpp
  PROPERTIES COMPILE_OPTIONS "-mavx2;-mno-fma")
