# The layers' headers are not seen through the source tree's root. Each library publishes
# its own headers through a folder of the build tree that holds links to them alone, under
# their usual names ("platform/conio.h"), and a library sees only the folders of the
# libraries it links: an include that runs upward, or sideways to a layer not linked,
# does not compile.

# Publishes `headers` (paths relative to the source root) as the include folder of
# `target`, reached by every target that links it.
function(quilan_publish_headers target)
  set(view ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(header ${ARGN})
    get_filename_component(folder ${view}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${view}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${view})
endfunction()

# The headers of one source folder (not its subfolders), relative to the source root.
function(quilan_headers_of folder out)
  file(GLOB found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.inc)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A static library of the .cpp files of the current folder (but `EXCLUDE`d ones),
# publishing the folder's headers, linking `LINKS` publicly: one layer.
function(quilan_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE;LINKS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(private_headers)
  foreach(name ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    list(APPEND private_headers ${folder}/${name}.h)
  endforeach()
  add_library(${target} STATIC ${sources})
  quilan_headers_of(${folder} headers)
  if(private_headers)
    list(REMOVE_ITEM headers ${private_headers})
  endif()
  quilan_publish_headers(${target} ${headers})
  target_link_libraries(${target} PUBLIC ${arg_LINKS})
endfunction()
