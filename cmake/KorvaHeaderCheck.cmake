# Every header of the tree compiles on its own: for each header one generated
# source includes only that header, twice (so a missing include guard fails
# too), and is compiled with the include folders, definitions and options of
# the target the header belongs to. The objects are never linked; building
# them is the check. A header belongs to the target that compiles the source
# of the same name beside it, else to the first target with a source in its
# folder; a header in a folder no target compiles stops the configure step.
#
# korva_check_headers(FOLDER...) after every target has been declared.

# Every target declared in `dir` and the folders below it, in `out`.
function(korva_targets_below out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    korva_targets_below(more ${subdir})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(korva_check_headers)
  korva_targets_below(targets ${PROJECT_SOURCE_DIR})
  # Owners by source (without extension) and by folder.
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
      cmake_path(REMOVE_EXTENSION source LAST_ONLY OUTPUT_VARIABLE stem)
      string(MAKE_C_IDENTIFIER "${stem}" stem_key)
      if(NOT DEFINED owner_of_${stem_key})
        set(owner_of_${stem_key} ${target})
      endif()
      cmake_path(GET source PARENT_PATH folder)
      string(MAKE_C_IDENTIFIER "${folder}" folder_key)
      if(NOT DEFINED owner_in_${folder_key})
        set(owner_in_${folder_key} ${target})
      endif()
    endforeach()
  endforeach()

  set(owners)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE headers LIST_DIRECTORIES false ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      cmake_path(REMOVE_EXTENSION header LAST_ONLY OUTPUT_VARIABLE stem)
      string(MAKE_C_IDENTIFIER "${stem}" stem_key)
      cmake_path(GET header PARENT_PATH header_folder)
      string(MAKE_C_IDENTIFIER "${header_folder}" folder_key)
      if(DEFINED owner_of_${stem_key})
        set(owner ${owner_of_${stem_key}})
      elseif(DEFINED owner_in_${folder_key})
        set(owner ${owner_in_${folder_key}})
      else()
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
        message(FATAL_ERROR "Header check: no target compiles a source beside ${relative}")
      endif()
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
      set(check_source ${CMAKE_BINARY_DIR}/header_check/${relative}.cpp)
      # Included by its path from the generated source, which is the same in
      # every clone that builds inside its checkout, so ccache shares the
      # objects between them. Written only when its text changes, so a new
      # configure step rebuilds nothing.
      cmake_path(GET check_source PARENT_PATH check_folder)
      file(RELATIVE_PATH include_path ${check_folder} ${header})
      file(CONFIGURE OUTPUT ${check_source}
        CONTENT "// Generated: ${relative} compiles on its own and can be included twice.\n#include \"${include_path}\"\n#include \"${include_path}\"\n"
        @ONLY)
      list(APPEND owners ${owner})
      list(APPEND headers_of_${owner} ${check_source})
    endforeach()
  endforeach()

  list(REMOVE_DUPLICATES owners)
  add_custom_target(korva_header_check)
  foreach(owner IN LISTS owners)
    set(check korva_header_check_${owner})
    add_library(${check} OBJECT ${headers_of_${owner}})
    set_target_properties(${check} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${owner},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${owner},COMPILE_DEFINITIONS>)
    target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${owner},COMPILE_OPTIONS>)
    add_dependencies(korva_header_check ${check})
  endforeach()
endfunction()
