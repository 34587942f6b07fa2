# The real emberfrost-server binary on loopback, under attack from other loopback addresses.
ef_test(server_binary_tests server LIBS ef_loadgen ef_net_client ef_net_server ef_net_proto)
add_dependencies(server_binary_tests emberfrost-server)
