# Warnings for our own targets only; Qt's headers come in as system headers.
function(hoardwick_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endif()
endfunction()

# A static library of one layer: its sources, its own folder as the only
# include folder it exports, and the layers it builds on. The headers among
# the sources are the layer's header set: with CMAKE_VERIFY_INTERFACE_HEADER_SETS
# on, all_verify_interface_header_sets compiles each of them on its own with
# only what the layer exports and depends on. FORMS: the layer builds Qt
# Designer forms and resources from forms/.
#   hoardwick_layer(NAME [FORMS] SOURCES files... DEPENDS targets...)
function(hoardwick_layer name)
  cmake_parse_arguments(L "FORMS" "" "SOURCES;DEPENDS" ${ARGN})
  set(headers ${L_SOURCES})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set(sources ${L_SOURCES})
  list(FILTER sources EXCLUDE REGEX "\\.h$")
  add_library(${name} STATIC ${sources})
  target_sources(${name} PUBLIC
    FILE_SET HEADERS BASE_DIRS ${CMAKE_CURRENT_SOURCE_DIR} FILES ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPENDS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(L_FORMS)
    set_target_properties(${name} PROPERTIES
      AUTOUIC ON AUTORCC ON AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/forms)
  endif()
  hoardwick_warnings(${name})
  hoardwick_precompile_qt(${name} ${L_DEPENDS})
endfunction()
