// A throwaway PostgreSQL server for tests: a fresh cluster in a folder of the
// build, listening on a free loopback port, run by a user that is not root
// (the "postgres" system user when the tests run as root), reached through
// the psqlODBC driver. The server is stopped when the object goes.
#pragma once

#include <string>

namespace testsupport {

class PostgresServer {
 public:
  // folder: where the cluster lives (made anew, removed afterwards).
  explicit PostgresServer(std::string folder);
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // Why no server can be run here at all (no server programs installed and
  // not root to install them); "" when one can.
  static std::string Unavailable();

  // Creates the cluster and starts the server. False with Error() telling why.
  bool Start();
  void Stop();
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  // The ODBC connection text of the server's "postgres" database, for the
  // superuser "stelvane" that made the cluster, or another account: "reader"
  // may only read the tables (those made later by the superuser included).
  std::string ConnectionText(const std::string& account = "stelvane") const;
  std::string ReaderConnectionText() const { return ConnectionText("reader"); }

 private:
  // Runs a shell command as the server's user, with a time limit; its
  // output goes to the log. True when it succeeded.
  bool Run(const std::string& command, int seconds);

  std::string folder_;
  std::string binaries_;
  std::string user_;  // "" to run as ourselves
  int port_ = 0;
  bool started_ = false;
  std::string error_;
};

}  // namespace testsupport
