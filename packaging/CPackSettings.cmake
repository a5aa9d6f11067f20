# The Debian package of Karvelo: `cpack` in a build directory writes
# karvelo_<version>_amd64.deb (scripts/package.sh builds and packages).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karvelo)
set(CPACK_PACKAGE_VENDOR "The Karvelo developers")
set(CPACK_PACKAGE_CONTACT "Karvelo maintainers <maintainers@karvelo.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "download manager with resume, mirrors and scheduling")
# CPack puts the summary first and indents the lines; an empty line parts
# two paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
    "Karvelo downloads files over HTTP, HTTPS and FTP, resuming a broken
transfer where the server allows it, and uploads files to FTP servers.
Tasks are queued for worker threads, scheduled, repeated and kept out of
quiet hours; a download can use mirrors and other addresses of the same
file.

The package holds the desktop program karvelo, karvelo-get (one download
or upload from a terminal), karvelo-zipfix (salvages the sound members of
a damaged ZIP archive) and the file viewer lumetrix.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://karvelo.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link decide the dependencies; the desktop's
# opener serves "open with the default program".
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
