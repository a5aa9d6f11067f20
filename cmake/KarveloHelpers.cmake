# Adds each listed subfolder that holds a CMakeLists.txt, so that a layer
# joins the build as soon as its folder exists.
function(karvelo_add_present_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
