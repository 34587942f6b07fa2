# `make package`: two Debian packages from the install components, the game
# (`emberfrost`: the game, its assets, menu entry and icons) and the room server
# (`emberfrost-server`: the binary, its systemd unit and default config).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME emberfrost)
set(CPACK_PACKAGE_VENDOR "Ember & Frost")
set(CPACK_PACKAGE_CONTACT "Ember & Frost maintainers <maintainers@emberfrost.org>")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Install under DESTDIR with the real prefix, so the unit and config written at
# install time name /usr/bin and /etc rather than the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://emberfrost.org")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME emberfrost)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "cooperative puzzle platformer of a fire hero and an ice hero
In basalt caverns where a lava river meets a glacier, a fire hero and an ice
hero cross hand-built puzzle levels together, on one device or on two devices
that meet online.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME emberfrost-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "room server of the Ember & Frost game
The lobby, rooms, presence and relay of one region of Ember & Frost online
play, run as the systemd service emberfrost-server.")

# The libraries the programs link come from dpkg-shlibdeps where it is installed
# (dpkg-dev, part of build-essential); what they open at run time is named here.
find_program(EF_DPKG_SHLIBDEPS dpkg-shlibdeps)
set(game_runtime "fonts-dejavu-core, fonts-wqy-microhei")
set(server_runtime "passwd")
if(EF_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "${game_runtime}")
  set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "${server_runtime}")
else()
  set(net_libs "libenet7, libprotobuf32, libsqlite3-0, libsodium23, libfmt9, libstdc++6")
  set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "${game_runtime}, ${net_libs}, libsdl2-2.0-0, libsdl2-image-2.0-0, \
libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libbox2d2, libfontconfig1")
  set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "${server_runtime}, ${net_libs}, libssl3")
endif()
# xdg-open follows the game's links; the certificates let it fetch its news over TLS.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "xdg-utils, ca-certificates")

set(debian ${CMAKE_SOURCE_DIR}/packaging/debian)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${debian}/conffiles ${debian}/postinst ${debian}/prerm ${debian}/postrm)

include(CPack)
