# Run at install time: writes the installed kyr.ini, the project's own
# followed by DBPath naming the data folder under the install prefix (the
# preference file names absolute folders only, so the path is the prefix's as
# given to cmake --install). Expects TOVPKG_INI_SOURCE, TOVPKG_INI_DIR and
# TOVPKG_DATA_DIR (relative to the prefix unless absolute).
foreach(folder TOVPKG_INI_DIR TOVPKG_DATA_DIR)
  if(NOT IS_ABSOLUTE "${${folder}}")
    set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
  endif()
endforeach()
file(READ "${TOVPKG_INI_SOURCE}" text)
set(target "$ENV{DESTDIR}${TOVPKG_INI_DIR}/kyr.ini")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${text}DBPath \"${TOVPKG_DATA_DIR}\"\n")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
