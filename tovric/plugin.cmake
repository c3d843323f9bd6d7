# Tovric.8bf: the frame, the dialog machinery and Tovric's operator in one
# 32-bit DLL with a statically linked runtime. Its imports are Windows system
# DLLs only; it does not link the common controls library (the host has
# registered the trackbar and progress classes).
#
# Resources: resources/tovric.rc (property list, version block, manifest).
# Further .rc files (dialog templates, about box, strings) are compiled in
# when they exist as resources/dialogs.rc, or when listed in the global
# property LUMAVEL_TOVRIC_RC (set_property(GLOBAL APPEND PROPERTY ...)).
enable_language(RC)

set(tovric_needs frame ui gamma_stage tovric_operator)
set(tovric_missing)
foreach(t ${tovric_needs})
  if(NOT TARGET ${t})
    list(APPEND tovric_missing ${t})
  endif()
endforeach()

if(tovric_missing)
  message(STATUS "Tovric.8bf not built yet: missing ${tovric_missing}")
else()
  set(tovric_res ${CMAKE_CURRENT_SOURCE_DIR}/resources)
  file(GLOB tovric_dialogs_rc CONFIGURE_DEPENDS ${tovric_res}/dialogs.rc)
  get_property(tovric_extra_rc GLOBAL PROPERTY LUMAVEL_TOVRIC_RC)

  add_library(Tovric SHARED
    ${CMAKE_CURRENT_SOURCE_DIR}/tovric_bindings.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/main_value_proc_win.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tovric_dialog_rows.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tovric_preview_win.cpp
    ${tovric_res}/tovric.rc
    ${tovric_dialogs_rc}
    ${tovric_extra_rc}
    ${tovric_res}/tovric.def)
  # The fragments tovric.rc includes: rebuild it when one of them changes.
  set_source_files_properties(${tovric_res}/tovric.rc PROPERTIES OBJECT_DEPENDS
    "${tovric_res}/pipl.rc;${tovric_res}/version.rc;${tovric_res}/manifest.rc")
  target_include_directories(Tovric PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${tovric_res})
  target_link_libraries(Tovric PRIVATE frame ui gamma_stage tovric_operator gdi32 user32)
  if(TARGET frame_dll)
    target_link_libraries(Tovric PRIVATE frame_dll)
  endif()
  set_target_properties(Tovric PROPERTIES PREFIX "" SUFFIX ".8bf" OUTPUT_NAME Tovric)
  target_link_options(Tovric PRIVATE -static -static-libgcc -static-libstdc++)
endif()
