# The Debian package: the Release install under /usr, built by scripts/package.sh with CPack.
# Its dependencies are read from the programs' own library needs (dpkg-shlibdeps).
if(AMBREL_DEBIAN_PACKAGE)
  set(doc share/doc/quillmark-ambrel)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/package/copyright DESTINATION ${doc})
  # A package without a Debian revision keeps its changelog as changelog.gz, compressed
  # without a time stamp so that two builds give the same file.
  set(changelog ${PROJECT_BINARY_DIR}/package/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/resources/package/changelog
            ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/package/changelog VERBATIM)
  # The manual page goes compressed the same way.
  set(manual ${PROJECT_BINARY_DIR}/package/ambrel-navigator.1.gz)
  add_custom_command(OUTPUT ${manual}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${AMBREL_MANUAL_PAGE} ${manual}
    DEPENDS ${AMBREL_MANUAL_PAGE} VERBATIM)
  add_custom_target(ambrel_package_files ALL DEPENDS ${changelog} ${manual})
  install(FILES ${changelog} DESTINATION ${doc})
  install(FILES ${manual} DESTINATION share/man/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/package/lintian-overrides
          DESTINATION share/lintian/overrides RENAME quillmark-ambrel)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark-ambrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Brindle Developers <developers@brindle.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION non-free/editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What Qt loads by name at run time, which no program links: the windowing system's plugin and
# the reader of the SVG pictures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "notebook that keeps notes and documents at hand")
# The synopsis is the summary; this is the long description below it.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quillmark Ambrel keeps a notebook of notes and folders in a small window that\n"
  "stays open all day. Notes are made from scratch, from dropped files and text,\n"
  "or from a snapshot of the screen; PDF and Word documents are linked beside\n"
  "them and opened in the viewer. Notes go to a word processor, by mail or to a\n"
  "blog.")
include(CPack)
