# The Debian package emc-claims: the programs in bin/, the record
# specification files in share/emc-claims/, README, docs and examples in
# share/doc/emc-claims/, the manual pages in share/man/man1/. Whatever the
# project installs goes in, so a program added later (with its install rule)
# is packaged without a change here. Built with "cpack -G DEB" in a build tree
# configured with CMAKE_INSTALL_PREFIX=/usr (scripts/build-deb.sh does both).
set(CLAIMS_PACKAGE_MAINTAINER "EMC claims maintainers <emc-claims@localhost>" CACHE STRING
    "Maintainer field of the Debian package")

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
# Library dependencies (shapelib's runtime library, the C and C++ runtime)
# are read from the programs by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

include(CPack)
