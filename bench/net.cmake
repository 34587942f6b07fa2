# The room server under load on loopback: the load generator against the real server binary.
ef_bench(bench_net LIBS ef_loadgen ef_net_server)
