# Pellimar.8bf: the frame, the dialog machinery, the gamma stage and
# Pellimar's own operator and handlers in one 32-bit DLL with a statically
# linked runtime. Of Tovric's operator only the gamma stage goes in. Its
# imports are Windows system DLLs only; it does not link the common controls
# library (the host has registered the trackbar and progress classes).
#
# Resources: resources/pellimar.rc (property list, version block, manifest).
# Further .rc files (dialog templates, about box, strings) are compiled in
# when they exist as resources/dialogs.rc, or when listed in the global
# property LUMAVEL_PELLIMAR_RC (set_property(GLOBAL APPEND PROPERTY ...)).
enable_language(RC)

set(pellimar_needs frame ui gamma_stage pellimar_operator pellimar_handlers pellimar_dialog)
set(pellimar_missing)
foreach(t ${pellimar_needs})
  if(NOT TARGET ${t})
    list(APPEND pellimar_missing ${t})
  endif()
endforeach()

if(pellimar_missing)
  message(STATUS "Pellimar.8bf not built yet: missing ${pellimar_missing}")
else()
  set(pellimar_res ${CMAKE_CURRENT_SOURCE_DIR}/resources)
  file(GLOB pellimar_dialogs_rc CONFIGURE_DEPENDS ${pellimar_res}/dialogs.rc)
  get_property(pellimar_extra_rc GLOBAL PROPERTY LUMAVEL_PELLIMAR_RC)

  add_library(Pellimar SHARED
    ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_bindings.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_main_value_proc_win.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pellimar_preview_win.cpp
    ${pellimar_res}/pellimar.rc
    ${pellimar_dialogs_rc}
    ${pellimar_extra_rc}
    ${pellimar_res}/pellimar.def)
  # The fragments pellimar.rc includes: rebuild it when one of them changes.
  set_source_files_properties(${pellimar_res}/pellimar.rc PROPERTIES OBJECT_DEPENDS
    "${pellimar_res}/pipl.rc;${pellimar_res}/version.rc;${pellimar_res}/manifest.rc")
  target_include_directories(Pellimar PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${pellimar_res})
  # The dialog machinery goes in as an archive, so only what Pellimar's own
  # code uses is linked: it has no progress bar, and the progress state that
  # Tovric's operator reports to stays out.
  add_library(pellimar_ui_archive STATIC $<TARGET_OBJECTS:ui>)
  target_link_libraries(Pellimar PRIVATE
    frame pellimar_ui_archive gamma_stage pellimar_operator pellimar_handlers pellimar_dialog
    gdi32 user32)
  if(TARGET frame_dll)
    target_link_libraries(Pellimar PRIVATE frame_dll)
  endif()
  set_target_properties(Pellimar PROPERTIES PREFIX "" SUFFIX ".8bf" OUTPUT_NAME Pellimar)
  target_link_options(Pellimar PRIVATE -static -static-libgcc -static-libstdc++)
endif()
