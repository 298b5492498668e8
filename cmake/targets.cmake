# Helpers that turn folders into targets, so that adding a source file never needs a CMake edit.

# mirage_glob_sources(<out-var> <dir>): every .cpp under <dir>, recursively.
function(mirage_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
