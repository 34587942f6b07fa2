# Installs the server's systemd unit and default config. Runs at install time,
# when the prefix is known: `make install`, `cmake --install --prefix` and the
# Debian package each choose their own, and the unit names the binary and the
# config by their full paths.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(EF_SYSCONFDIR /etc)
else()
  set(EF_SYSCONFDIR ${CMAKE_INSTALL_PREFIX}/etc)
endif()
set(EF_SERVER_BINARY ${CMAKE_INSTALL_PREFIX}/${EF_BINDIR}/emberfrost-server)
set(EF_SERVER_CONFIG ${EF_SYSCONFDIR}/emberfrost/server.json)

# One folder per destination, so installs to several places at once do not share a file.
string(MD5 destination "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(unit ${EF_PACKAGING_BINARY}/service-${destination}/emberfrost-server.service)
configure_file(${EF_PACKAGING_SOURCE}/emberfrost-server.service.in ${unit} @ONLY)

file(INSTALL ${unit} DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/system)
file(INSTALL ${EF_PACKAGING_SOURCE}/server.json DESTINATION ${EF_SYSCONFDIR}/emberfrost)
