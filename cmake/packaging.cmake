# SPDX-License-Identifier: Apache-2.0
# The Debian package emc-claims: the programs in bin/, the record
# specification files in share/emc-claims/, README, CHANGELOG.md, docs,
# examples, the copyright file and the Debian changelog in
# share/doc/emc-claims/, the manual pages in share/man/man1/. Whatever the
# project installs goes in, so a program added later (with its install rule)
# is packaged without a change here. Built with "cpack -G DEB" in a build tree
# configured with CMAKE_INSTALL_PREFIX=/usr (scripts/build-deb.sh does both).
# The maintainer is the team's mailbox, never a person.
set(CLAIMS_PACKAGE_MAINTAINER "EMC Claims Team <emc-claims-team@lists.example.org>" CACHE STRING
    "Maintainer field of the Debian package")

# The copyright file (machine-readable format, Apache-2.0) and the Debian
# changelog, gzipped as Debian wants it, go to share/doc/emc-claims. The
# changelog's latest entry must name the project version.
file(STRINGS "${CMAKE_SOURCE_DIR}/cmake/debian/changelog" CLAIMS_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT CLAIMS_CHANGELOG_TOP MATCHES "^emc-claims \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog does not begin with version ${PROJECT_VERSION}: "
                      "add an entry for it (and to CHANGELOG.md)")
endif()
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(CLAIMS_CHANGELOG_GZ "${CMAKE_BINARY_DIR}/debian/changelog.gz")
add_custom_command(
  OUTPUT "${CLAIMS_CHANGELOG_GZ}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/debian"
  COMMAND ${GZIP_EXECUTABLE} -9n -c "${CMAKE_SOURCE_DIR}/cmake/debian/changelog" > "${CLAIMS_CHANGELOG_GZ}"
  DEPENDS "${CMAKE_SOURCE_DIR}/cmake/debian/changelog"
  COMMENT "Debian changelog")
add_custom_target(debian_changelog ALL DEPENDS "${CLAIMS_CHANGELOG_GZ}")
install(FILES "${CMAKE_SOURCE_DIR}/cmake/debian/copyright" "${CLAIMS_CHANGELOG_GZ}"
        DESTINATION "${CLAIMS_DOC_INSTALL_DIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME emc-claims)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CLAIMS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description; cpack puts the summary line before it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Console programs for the electronic-claims side of a medical billing office.
clmprof converts a professional or dental EMC flat file (TRANS.DAT) into an
X12 837 Professional or Dental interchange (ANSI837.DAT); clminst does the
same for institutional files; stsrept turns X12 277 claim status responses
into readable reports, import files and listings; ackrept does the same for
the TA1, 999 and 997 acknowledgements of a sent 837 and follows every error
back to the claim and segment as sent. emcgen and make_code_tables build
input files and code tables.")
set(CPACK_PACKAGE_LICENSE "Apache-2.0")
# Library dependencies (shapelib's runtime library, the C and C++ runtime)
# are read from the programs by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

include(CPack)
