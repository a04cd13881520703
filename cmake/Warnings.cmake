# Warnings for our own targets only; Qt's headers come in as system headers.
function(hoardwick_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endif()
endfunction()

# A static library of one layer: its sources, its own folder as the only
# include folder it exports, and the layers it builds on.
#   hoardwick_layer(NAME SOURCES files... DEPENDS targets...)
function(hoardwick_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPENDS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  hoardwick_warnings(${name})
endfunction()
