# One static library per source folder. A folder without sources yet adds no
# target; the engine target links whatever exists as one link group, because
# the subsystems call each other (the main window owns them all, and they
# reach back through it).

define_property(GLOBAL PROPERTY SL_SUBSYSTEMS
  BRIEF_DOCS "subsystem libraries" FULL_DOCS "static libraries of the engine folders")

function(sl_add_subsystem name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${dir}/*.h")
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources)
    return()
  endif()
  add_library(sl_${name} STATIC ${sources})
  target_include_directories(sl_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(sl_${name} PUBLIC sl_platform Threads::Threads)
  set_property(GLOBAL APPEND PROPERTY SL_SUBSYSTEMS sl_${name})
endfunction()

# sl_engine: every subsystem library, resolved as one group.
function(sl_make_engine)
  get_property(libs GLOBAL PROPERTY SL_SUBSYSTEMS)
  add_library(sl_engine INTERFACE)
  if(libs)
    list(JOIN libs "," joined)
    target_link_libraries(sl_engine INTERFACE "$<LINK_GROUP:RESCAN,${joined}>")
  endif()
  target_link_libraries(sl_engine INTERFACE sl_platform)
endfunction()

# A folder of sources compiled into one executable.
function(sl_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()
