# Shared compile settings: one target for warnings, one for sanitizers.
add_library(pictaro_warnings INTERFACE)
target_compile_options(pictaro_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter
  # A local variable hiding another one. GCC's -Wshadow would also flag
  # parameters named like members, a habit of the class library's style;
  # clang has no "=local" form, and its -Wshadow is close to it.
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  $<$<CXX_COMPILER_ID:Clang>:-Wshadow>)
# Off by default, so that a newer compiler's new warnings do not break a
# packager's build; dev.sh, and so CI, build with it.
if(PICTARO_WERROR)
  target_compile_options(pictaro_warnings INTERFACE -Werror)
endif()

add_library(pictaro_sanitizers INTERFACE)
if(PICTARO_SANITIZE)
  target_compile_options(pictaro_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(pictaro_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# A library made of every .cpp file of the given folders; each folder is one
# unit of the program, so a new file needs no edit here.
function(pictaro_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(cpp_sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} pictaro_sanitizers PRIVATE pictaro_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS} pictaro_sanitizers)
  endif()
endfunction()
