# Two builds of one source give the same program byte for byte, wherever the
# source and the build folder lie: the compiler writes their names (in
# __FILE__, in debug information) as "." and "build". The build folder is
# named last, so that its name wins where it lies inside the source folder.
# -Wdate-time warns of __DATE__ and __TIME__, which would differ every build.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build -Wdate-time)
