# Folders (relative to the source root) left out of the build, e.g.
# -DKARVELO_SKIP_DIRS="tests/net;src/viewer" while they are being reworked.
set(KARVELO_SKIP_DIRS "" CACHE STRING "Folders left out of the build")

# Adds each listed subfolder that holds a CMakeLists.txt, so that a layer
# joins the build as soon as its folder exists.
function(karvelo_add_present_subdirectories)
  file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(dir IN LISTS ARGN)
    set(path ${dir})
    if(here)
      set(path ${here}/${dir})
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt AND NOT path IN_LIST KARVELO_SKIP_DIRS)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
