# Libraries by layer. Each library exports one include root of its own in the
# build tree, holding just a link named after its folder, so "archive/x.h"
# resolves only for code that links tv_archive: a library sees the headers of
# the layers it links and no others. scripts/check-layers names the allowed
# directions and fails on any include against them.
#
#   tv_layer_library(NAME DIR [INTERFACE] [SYSTEM] [SOURCES ...])
#
# SYSTEM marks the setup program's own code: plain C-style C++ with no
# exceptions, no RTTI and no C++ runtime, so the stub links against the C
# runtime and Win32 only.
function(tv_layer_library name dir)
  cmake_parse_arguments(L "INTERFACE;SYSTEM" "" "SOURCES" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${dir} SYMBOLIC)
  if(L_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    return()
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${root})
  if(L_SYSTEM)
    target_compile_options(${name} PRIVATE -fno-exceptions -fno-rtti
                           $<$<CONFIG:Release,MinSizeRel>:-ffunction-sections -fdata-sections>)
    # Code that throws nothing needs no unwind tables; 32-bit Windows keeps
    # them only for exceptions (64-bit Windows' stack walks need its own).
    if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
      target_compile_options(${name} PRIVATE -fno-asynchronous-unwind-tables)
    endif()
  endif()
endfunction()
