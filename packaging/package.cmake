# The Debian package (scripts/package): the program and its helpers in /usr/bin, what it ships
# in /usr/share/lormen, the desktop entry, the icons, the AppStream metadata, the manual pages
# and the package's documents. Configure with -DCMAKE_INSTALL_PREFIX=/usr, then run cpack.
set(PKG ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${PKG}/lormen.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PKG}/cz.lormen.Lormen.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PKG}/icons/lormen.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PKG}/icons/${size}/lormen.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the package's documents, compressed as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
find_program(SH_PROGRAM sh REQUIRED)
set(PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
set(PKG_COMPRESSED)
foreach(doc man/lormen.1 man/lormen-sendbug.1 man/lormen-updater.1 changelog)
  get_filename_component(name ${doc} NAME)
  add_custom_command(OUTPUT ${PKG_OUT}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PKG_OUT}
    COMMAND ${SH_PROGRAM} -c "\"$1\" -9nc \"$2\" > \"$3\"" gzip ${GZIP_PROGRAM} ${PKG}/${doc} ${PKG_OUT}/${name}.gz
    DEPENDS ${PKG}/${doc} VERBATIM)
  list(APPEND PKG_COMPRESSED ${PKG_OUT}/${name}.gz)
endforeach()
add_custom_target(lormen_package_docs ALL DEPENDS ${PKG_COMPRESSED})
install(FILES ${PKG_OUT}/lormen.1.gz ${PKG_OUT}/lormen-sendbug.1.gz ${PKG_OUT}/lormen-updater.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PKG}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PKG_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# CPack strips the targets it installs; the helpers, installed under other names, here.
install(CODE "foreach(helper lormen-sendbug lormen-updater)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${helper}\")
endforeach()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lormen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lormen")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rental shop management")
# The extended description (CPack puts the summary above it and indents it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lormen keeps the goods register, the customer register, rentals with up to
fifteen goods, reservations, invoices with VAT, printed contracts, users and
statistics for shops that rent out tools, vehicles or any other goods.

Several workstations share one Firebird database and follow each other's
changes as they happen; a single computer works on an embedded database.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lormen developers <dev@lormen.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lormen.example/")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link, as dpkg-shlibdeps finds them, and what they load or run
# without linking it: the Firebird embedded engine and its character sets, Qt's Firebird
# driver, gbak for backups, Qt's own Czech texts, and xdg-open for mail, web and documents.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "firebird3.0-server-core, firebird3.0-utils, libqt6sql6-ibase, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
