# The SDL display backend as a shared object of its own, libcorv_display_sdl.so, included by
# platform/CMakeLists.txt when SDL2 and Xlib are available (the backend asks the X server a few
# things directly: window ids, stacking, the end of the connection).
#
# Loading. The platform loads the object with dlopen the first time a program opens a display
# (display/SdlLibrary.cpp); a program that stays headless never loads it, nor SDL2 and the sound,
# X, Wayland and input libraries SDL2 needs. It sits beside the Python module, in the build tree
# (build/python/) and where the module is installed (python/CMakeLists.txt, scripts/install).
#
# Its calls into the platform. The object holds only the backend; the window manager, surfaces,
# input and frame clock it calls stay in the program's one platform, resolved when it is loaded:
#   - in the Python module, which exports every symbol of the platform, by opening the module
#     again for the whole process before loading the object (SdlLibrary.cpp);
#   - in a program that links the platform (tests, benchmarks, examples), by the program itself:
#     every executable that links the platform exports the symbols the object names and links
#     the archive members that define the ones it needs. Both lists come from the object's own
#     symbol table (display/HostSymbols.cmake), made each time it is linked.
#
# Its private SDL2. The object links a copy of SDL2 of its own, kept out of what it exports. SDL's
# state is one per copy of the library, and another library of the same process may use the shared
# copy from its own thread: pygame, when it quits, releases the video subsystem whenever it finds it
# started (ours too) and shuts the whole of SDL down. On a shared copy that closes our X connection
# and destroys our windows while the display thread uses them, and the two event loops take each
# other's events.
# The copy is the distribution's static archive, compiled for executables: it reads stdin and
# stderr as an executable does, which a shared library cannot link. A rewritten copy of the archive
# reads them through two pointers of ours instead (display/sdl/SdlStdio.cpp).
set(CORV_DISPLAY_LIBRARY_DIR ${PROJECT_BINARY_DIR}/python)
add_library(corv_display_sdl SHARED ${sdl_backend_sources})
corv_unity(corv_display_sdl)
set_target_properties(corv_display_sdl PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CORV_DISPLAY_LIBRARY_DIR})
target_include_directories(corv_display_sdl PRIVATE ${CORV_VIEW})
target_link_libraries(corv_display_sdl PRIVATE Threads::Threads PkgConfig::X11)

find_library(CORV_SDL2_ARCHIVE NAMES libSDL2.a HINTS ${SDL2_STATIC_LIBRARY_DIRS})
if(CORV_SDL2_ARCHIVE AND CMAKE_OBJCOPY)
  set(sdl2_private ${CMAKE_CURRENT_BINARY_DIR}/libcorv_sdl2.a)
  add_custom_command(OUTPUT ${sdl2_private}
    COMMAND ${CMAKE_OBJCOPY} --redefine-sym stderr=CorvSdlStderr --redefine-sym stdin=CorvSdlStdin
      ${CORV_SDL2_ARCHIVE} ${sdl2_private}
    DEPENDS ${CORV_SDL2_ARCHIVE}
    COMMENT "Making the display backend's private copy of SDL2")
  add_custom_target(corv_sdl2_private DEPENDS ${sdl2_private})
  add_dependencies(corv_display_sdl corv_sdl2_private)
  set(sdl2_dependencies ${SDL2_STATIC_LIBRARIES})
  list(REMOVE_ITEM sdl2_dependencies SDL2)
  target_include_directories(corv_display_sdl PRIVATE ${SDL2_STATIC_INCLUDE_DIRS})
  target_compile_options(corv_display_sdl PRIVATE ${SDL2_STATIC_CFLAGS_OTHER})
  target_link_libraries(corv_display_sdl PRIVATE ${sdl2_private} ${sdl2_dependencies})
  # SDL's symbols stay inside the object.
  target_link_options(corv_display_sdl PRIVATE -Wl,--exclude-libs,libcorv_sdl2.a)
else()
  message(WARNING "no libSDL2.a (or objcopy): the display backend shares the process's SDL2 with "
    "any other user of it (pygame quitting SDL then crashes the program)")
  target_link_libraries(corv_display_sdl PRIVATE PkgConfig::SDL2)
endif()

# The program's side (see above): the two lists, rewritten only when they change.
set(host_exports ${CMAKE_CURRENT_BINARY_DIR}/display_sdl_exports.list)
set(host_needs ${CMAKE_CURRENT_BINARY_DIR}/display_sdl_needs.ld)
add_custom_command(TARGET corv_display_sdl POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:corv_display_sdl> -DNM=${CMAKE_NM}
    -DEXPORTS=${host_exports} -DNEEDS=${host_needs} -P ${CMAKE_CURRENT_SOURCE_DIR}/display/HostSymbols.cmake
  BYPRODUCTS ${host_exports} ${host_needs}
  VERBATIM)
add_dependencies(corv_platform corv_display_sdl)
set(is_program $<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>)
target_link_options(corv_platform INTERFACE
  "$<${is_program}:LINKER:--dynamic-list=${host_exports}>" "$<${is_program}:LINKER:${host_needs}>")
set_property(TARGET corv_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS
  "$<${is_program}:${host_exports}>" "$<${is_program}:${host_needs}>")

target_compile_definitions(corv_platform PRIVATE CORV_HAVE_SDL2=1)
# Where a program that links the platform finds the object when it is not beside the program.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/display/SdlLibrary.cpp PROPERTIES
  COMPILE_DEFINITIONS CORV_DISPLAY_LIBRARY_DIR="${CORV_DISPLAY_LIBRARY_DIR}")
