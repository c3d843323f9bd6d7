# Tovric's operator, portable: built into the plug-in and natively for the
# tests. The gamma stage is a library of its own because Pellimar links it
# too.
add_library(gamma_stage OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/gamma_stage.cpp)
target_include_directories(gamma_stage PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(gamma_stage PUBLIC frame ui)

add_library(tovric_operator OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/half_size.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/image_pass.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/local_tone_map.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/luminance_blur.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/neighbourhood_filters.cpp)
target_include_directories(tovric_operator PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tovric_operator PUBLIC gamma_stage frame ui)
