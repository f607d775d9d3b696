# Installation: the library, its headers, the data it reads, a pkg-config
# file and a CMake package. An installed tree needs nothing of the build tree.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The name a host links, in the build tree as in an installed package.
add_library(TovPkg::TovPkg ALIAS TovPkg)

# INCLUDES gives the exported target its installed include folder (the
# target's own include folder is the source tree's, for the build only).
install(TARGETS TovPkg EXPORT TovPkgTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES
  ${PROJECT_SOURCE_DIR}/include/tovpkg.h
  ${PROJECT_SOURCE_DIR}/include/tovpkg.hpp
  ${PROJECT_SOURCE_DIR}/include/tovpkg_vb.h
  ${PROJECT_SOURCE_DIR}/include/tovpkg_extension.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The library looks for its preference file in its own folder first, so
# kyr.ini goes beside it; the database files and the unit tables (TovUnit)
# have a folder of their own, tovpkg beside the library, which the installed
# kyr.ini names as DBPath (TovUnit is looked for in the DBPath folder).
set(TOVPKG_DATA_DIR ${CMAKE_INSTALL_LIBDIR}/tovpkg)
install(CODE "set(TOVPKG_INI_SOURCE \"${PROJECT_SOURCE_DIR}/data/kyr.ini\")
  set(TOVPKG_INI_DIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(TOVPKG_DATA_DIR \"${TOVPKG_DATA_DIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/TovPkgInstallIni.cmake\")")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/units/ DESTINATION ${TOVPKG_DATA_DIR}/TovUnit)

# What tovdb writes beside the built library (tools/tovdb/TovdbWriter.h);
# installed as built, so an install fails when tovdb_data has not run.
# .ci/install-check compares this list with a fresh tovdb run.
set(TOVPKG_DATABASE_FILES
  PhysCtes.bin ReaderFormat.bin kyrpure.i kyrpure.d
  KYRPR.bin KYRStdSRK.bin KYRStdRK.bin KYRStdAPISRK.bin KYRZSRK.bin KYRESRK.bin
  KYRElectrolyteAPR.bin KYRElectrolyteNRTL.bin KYRStdPRKij.bin KYRAPRKij.bin KYRAPRDensity.bin
  KYRMathiasDensity.bin KYRPRHVAij.bin
  KYRUnifac-aw.bin KYRUnifac-jo.bin KYRUnifac-ag.bin KYRUnifac-u5.bin
  KYRNRTLIdeal.bin KYRWilsonIdeal.bin KYRWilsonTKIdeal.bin KYRHenry.bin KYRUNIQUACIdeal.bin
  KYRMargulesIdeal.bin KYRMargules4Ideal.bin KYRvanLaarIdeal.bin KYRFattyAcid.bin KYRMargulesSour.bin
  KYRTejaRiceViscosity.bin KYRSimpleExcessVolume.bin KYRLKkij.bin KYRLKPkij.bin KYRBWRSkij.bin
  kyrbwrskij.bin kyrsour.bin
  kyrurea.bin kyrrxnvol.bin kyrurea5.bin kyrurea5lm.bin kyrurea5l.bin kyrurea5he.bin kyrurea5ve.bin
  sulfuric.bin sulfuriche.bin sulfuricve.bin sulfuricmie.bin sulfuricke.bin sulfuricsige.bin)
# The shipped files the data manifest lists (tovdb --manifest, run by
# tovdb_data): the database files and the unit tables, as start-up finds them.
set(TOVPKG_SHIPPED_DATA_FILES ${TOVPKG_DATABASE_FILES})
file(GLOB TOVPKG_UNIT_TABLES RELATIVE ${PROJECT_SOURCE_DIR}/data/units CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/units/*)
list(TRANSFORM TOVPKG_UNIT_TABLES PREPEND TovUnit/)
list(APPEND TOVPKG_SHIPPED_DATA_FILES ${TOVPKG_UNIT_TABLES})
get_target_property(TOVPKG_LIBRARY_FOLDER TovPkg LIBRARY_OUTPUT_DIRECTORY)
list(TRANSFORM TOVPKG_DATABASE_FILES PREPEND ${TOVPKG_LIBRARY_FOLDER}/)
install(FILES ${TOVPKG_DATABASE_FILES} ${TOVPKG_LIBRARY_FOLDER}/tovpkg-data.manifest DESTINATION ${TOVPKG_DATA_DIR})

# pkg-config: paths relative to the file's own folder, so the tree can be
# installed under any --prefix and moved. No Requires.private: only the
# shared library is installed and it carries its expat and dl dependencies.
set(TOVPKG_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TOVPKG_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(TOVPKG_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(TOVPKG_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH TOVPKG_PC_UP /${TOVPKG_PKGCONFIG_DIR} /)
  string(REGEX REPLACE "/$" "" TOVPKG_PC_UP "${TOVPKG_PC_UP}")
  set(TOVPKG_PC_PREFIX "\${pcfiledir}/${TOVPKG_PC_UP}")
  set(TOVPKG_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(TOVPKG_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/tovpkg.pc.in ${PROJECT_BINARY_DIR}/tovpkg.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tovpkg.pc DESTINATION ${TOVPKG_PKGCONFIG_DIR})

# CMake package: find_package(TovPkg) gives TovPkg::TovPkg. expat is linked
# privately into the shared library, so the package finds no dependency.
set(TOVPKG_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TovPkg)
install(EXPORT TovPkgTargets NAMESPACE TovPkg:: DESTINATION ${TOVPKG_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TovPkgConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TovPkgConfig.cmake INSTALL_DESTINATION ${TOVPKG_CMAKE_DIR})
# Compatible within a major version, as the SONAME is.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TovPkgConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TovPkgConfig.cmake ${PROJECT_BINARY_DIR}/TovPkgConfigVersion.cmake
  DESTINATION ${TOVPKG_CMAKE_DIR})
