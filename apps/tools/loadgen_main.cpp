// Load generator: simulated players in rooms of two against a room server.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "apps/tools/loadgen/load_generator.hpp"

// Turns the command line into a LoadConfig, hands it to RunLoad and prints the lines of the
// report. The options write straight into the config's fields, so a field whose option is not
// given keeps the value it had before parsing. The two core lists are read as text first and
// converted afterwards. The report is printed even when it carries an error; the exit status is
// then 1, while a malformed core list ends the program with 2 before any load is run.
int main(int argc, char** argv) {
  CLI::App app{
      "Simulated players in rooms of two sending movement and calls; prints rooms held, messages per "
      "second,\n"
      "the movement round trip client -> server -> client (percentiles) and the server's memory per client."};
  ef::tools::LoadConfig config;
  // Set before parsing, so the path fixed at build time stands unless --server replaces it.
  config.serverBinary = EF_SERVER_BINARY;
  app.add_option("--clients", config.clients, "simulated players, two per room (default 2000)");
  app.add_option("--rate", config.movementPerSecond, "movement messages per client per second (default 30)");
  app.add_option("--calls", config.callsPerSecond, "calls per client per second (default 1)");
  app.add_option("--seconds", config.seconds, "measured time (default 10)");
  app.add_option("--warmup", config.warmupSeconds, "time before measuring (default 2)");
  app.add_option("--threads", config.threads, "client threads (default 4)");
  app.add_option("--connect-rate", config.connectsPerSecond, "new connections per second (default 1000)");
  app.add_option("--attack", config.attack,
                 "while measuring, attack the server from 127.0.0.2: half-open, reconnect, slow-reader, "
                 "no-sign-in or oversized (default none)");
  app.add_option("--server", config.serverBinary, "server binary started on free loopback ports for the run");
  app.add_option("--server-args", config.serverArgs,
                 "options for the server it starts, e.g. \"--workers 1 --port 0 --port 0 --port 0\"");
  app.add_option("--nodes", config.nodes,
                 "server processes to start, each with --server-args (give them one --redis) (default 1)");
  // The option is kept so that the code after parsing can tell whether a port was given at all.
  auto* connect = app.add_option("--port", config.ports,
                                 "use the servers already listening on --host:PORT; give several to spread "
                                 "the clients over nodes or workers");
  app.add_option("--host", config.host, "with --port: the servers' address (default 127.0.0.1)");
  app.add_flag("--split", config.split,
               "put the two players of each room on different ports: they meet through the directory");
  app.add_option("--ramp", config.rampSeconds, "open the connections over this many seconds");
  app.add_flag("--spin", config.spin,
               "client threads poll without sleeping, so that the server's sends do not pay for waking "
               "them (on loopback the sender does the receiver's wake-up)");
  std::string cpus, serverCpus;
  app.add_option("--cpus", cpus, "cores for the client threads, one each in turn, e.g. 2-13");
  app.add_option("--server-cpus", serverCpus, "cores for the servers it starts, e.g. 0-1");
  // Returns from main by itself on a bad option or after printing the help, so nothing below runs
  // then.
  CLI11_PARSE(app, argc, argv);
  // Pairs each text with the list it fills, by pointer, so that one loop parses both into the
  // config.
  for (auto [text, list] : {std::pair{&cpus, &config.cpus}, std::pair{&serverCpus, &config.serverCpus}}) {
    // An option left out leaves its text empty, and its list is then not touched.
    if (!text->empty() && !ef::tools::ParseCpuList(*text, *list)) {
      std::fprintf(stderr, "loadgen: \"%s\" is not a list of cores (e.g. 0-3,8)\n", text->c_str());
      return 2;
    }
  }
  // Done after parsing, so --port wins over --server in whatever order the two were given.
  if (connect->count() > 0) config.serverBinary.clear();
  const ef::tools::LoadReport report = ef::tools::RunLoad(config);
  for (const auto& line : report.Lines()) std::puts(line.c_str());
  return report.error.empty() ? 0 : 1;
}
