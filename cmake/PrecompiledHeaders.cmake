# Qt's headers precompiled once per build and shared by every library of
# the same kind: those without widgets use QtCore's headers, those
# with widgets QtCore's, QtGui's and QtWidgets' too. A file then skips
# parsing Qt again: a tenth to a sixth of what the sanitizer build of the
# test command spends. An optimised build gained nothing measurable: its
# files' own code costs more than Qt's headers, and each loads a large
# precompiled file.
#
# Off by default, and off in the test command's first, normal build: the
# precompiled headers come before every file, so a file that lacks a Qt
# include it needs would still compile. That build compiles each file on
# its own and catches it; the test command's sanitizer build then
# precompiles.
option(HOARDWICK_PRECOMPILE_QT "Precompile Qt's headers, shared by the libraries" OFF)

# The headers of each kind.
set(HOARDWICK_PCH_core <QtCore>)
set(HOARDWICK_PCH_widgets <QtCore> <QtGui> <QtWidgets>)

# Whether Qt Widgets is among the libraries given or those they link.
function(hoardwick_links_widgets out)
  set(pending ${ARGN})
  set(seen)
  while(pending)
    list(POP_FRONT pending lib)
    if(lib STREQUAL "Qt6::Widgets")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${lib} AND NOT lib IN_LIST seen AND NOT lib MATCHES "^Qt6::")
      list(APPEND seen ${lib})
      get_target_property(libs ${lib} INTERFACE_LINK_LIBRARIES)
      if(libs)
        list(APPEND pending ${libs})
      endif()
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Gives target the precompiled headers of its kind (with widgets when it
# links the libraries given and they bring Qt Widgets). The first target of
# a kind makes them; the others reuse them, which GCC allows because every
# target of a build has the same compile flags: the definitions in which
# they differ (QT_WIDGETS_LIB, the program folder, the version) are none
# that Qt's own headers of QtCore, QtGui and QtWidgets read.
function(hoardwick_precompile_qt target)
  if(NOT HOARDWICK_PRECOMPILE_QT)
    return()
  endif()
  hoardwick_links_widgets(widgets ${ARGN})
  if(widgets)
    set(kind widgets)
  else()
    set(kind core)
  endif()
  get_property(maker GLOBAL PROPERTY HOARDWICK_PCH_MAKER_${kind})
  if(maker)
    target_precompile_headers(${target} REUSE_FROM ${maker})
  else()
    target_precompile_headers(${target} PRIVATE ${HOARDWICK_PCH_${kind}})
    set_property(GLOBAL PROPERTY HOARDWICK_PCH_MAKER_${kind} ${target})
  endif()
endfunction()
