# The setup stubs that `tvsfx pack --setup` puts in front of the archive. Each
# is built by a cross build of its own (the setup target only, no tests, no
# stubs of its own) with the MinGW toolchain of its machine and embedded in
# tvsfx as a byte array, so an installed tvsfx needs nothing beside it. Where
# a MinGW compiler is missing, in a cross build (a Windows tvsfx), or with
# TV_SETUP_STUBS off, that stub is empty and `tvsfx pack --setup` says so;
# configure says so only where a stub was asked for and cannot be built.
include(ExternalProject)
option(TV_SETUP_STUBS "Build the setup stubs with MinGW and embed them in tvsfx" ON)

# tv_embed_setup_stubs(TARGET): adds the stubs' sources to TARGET.
function(tv_embed_setup_stubs target)
  set(embed_script ${PROJECT_SOURCE_DIR}/cmake/embed_stub.cmake)
  foreach(machine i686 x86_64)
    string(TOUPPER "TV_STUB_${machine}" array)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/stub_${machine}.cpp)
    find_program(TV_MINGW_CXX_${machine} ${machine}-w64-mingw32-g++-posix)
    if(TV_SETUP_STUBS AND TV_MINGW_CXX_${machine} AND NOT CMAKE_CROSSCOMPILING)
      set(stub_build ${CMAKE_BINARY_DIR}/stubs/${machine})
      set(stub ${stub_build}/src/shell/setup-stub.exe)
      ExternalProject_Add(setup_stub_${machine}
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${stub_build}
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw-${machine}.cmake
                   -DCMAKE_BUILD_TYPE=MinSizeRel -DTV_BUILD_TESTS=OFF -DTV_SETUP_STUBS=OFF
        # One job each: the step holds one of the outer build's jobs, so the
        # outer -j bounds the whole.
        BUILD_COMMAND ${CMAKE_COMMAND} --build ${stub_build} --target setup --parallel 1
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${stub}
        INSTALL_COMMAND ""
        STEP_TARGETS build)
      add_custom_command(OUTPUT ${source}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${stub} -DOUTPUT=${source} -DNAME=${array} -P ${embed_script}
        DEPENDS ${stub} setup_stub_${machine} ${embed_script}
        COMMENT "Embedding the ${machine} setup stub")
    else()
      if(TV_SETUP_STUBS)
        message(STATUS "tvsfx without the ${machine} setup stub (no ${machine}-w64-mingw32-g++-posix, or a cross build)")
      endif()
      execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT= -DOUTPUT=${source} -DNAME=${array}
                              -P ${embed_script} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    target_sources(${target} PRIVATE ${source})
  endforeach()
endfunction()
