# Run by the install, after every other file of it: writes the list of what
# it installed (its manifest) into share/vornak20/installed-files, where the
# uninstall beside it reads it, whatever a later install or cpack in the
# build folder does to build/install_manifest.txt. VORNAK_DATADIR is set by
# the install's code before.
set(vornak_list "${CMAKE_INSTALL_PREFIX}/${VORNAK_DATADIR}/vornak20/installed-files")
if(IS_ABSOLUTE "${VORNAK_DATADIR}")
  set(vornak_list "${VORNAK_DATADIR}/vornak20/installed-files")
endif()
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${vornak_list}")
list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" vornak_text)
message(STATUS "Installing: $ENV{DESTDIR}${vornak_list}")
file(WRITE "$ENV{DESTDIR}${vornak_list}" "${vornak_text}\n")
