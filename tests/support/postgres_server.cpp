#include "support/postgres_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// The newest server's programs folder, /usr/lib/postgresql/<version>/bin.
std::string ServerBinaries() {
  std::vector<fs::path> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error))
    if (fs::exists(entry.path() / "bin" / "initdb") && fs::exists(entry.path() / "bin" / "pg_ctl"))
      found.push_back(entry.path() / "bin");
  if (found.empty()) return {};
  std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
  });
  return found.back().string();
}

// A loopback port nobody listens on now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

PostgresServer::PostgresServer(std::string folder) : folder_(std::move(folder)) {}

PostgresServer::~PostgresServer() {
  Stop();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string PostgresServer::Unavailable() {
  if (!ServerBinaries().empty()) return {};
  if (::geteuid() == 0) return {};  // Start says what is missing
  return "no PostgreSQL server is installed (Debian packages postgresql and odbc-postgresql; scripts/setup "
         "installs them) and the tests do not run as root";
}

bool PostgresServer::Run(const std::string& command, int seconds) {
  const std::string limited = "timeout " + std::to_string(seconds) + " " + command;
  const std::string line =
      (user_.empty() ? limited : "runuser -u " + user_ + " -- sh -c " + Quoted(limited)) + " >>" +
      Quoted(folder_ + "/server.log") + " 2>&1";
  return std::system(line.c_str()) == 0;
}

bool PostgresServer::Start() {
  binaries_ = ServerBinaries();
  if (binaries_.empty()) {
    error_ = "no PostgreSQL server programs under /usr/lib/postgresql/*/bin: run scripts/setup";
    return false;
  }
  // The server refuses to run as root.
  if (::geteuid() == 0) {
    if (!::getpwnam("postgres")) {
      error_ = "no postgres system user to run the server";
      return false;
    }
    user_ = "postgres";
  }
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
  fs::create_directories(folder_);
  if (!user_.empty()) {
    const passwd* account = ::getpwnam(user_.c_str());
    if (::chown(folder_.c_str(), account->pw_uid, account->pw_gid) != 0) {
      error_ = "cannot hand " + folder_ + " to " + user_;
      return false;
    }
  }
  const std::string data = folder_ + "/data";
  if (!Run(binaries_ + "/initdb -D " + Quoted(data) + " -U stelvane --auth=trust -E UTF8 --locale=C.UTF-8", 120)) {
    error_ = "initdb failed; see " + folder_ + "/server.log";
    return false;
  }
  for (int attempt = 0; attempt < 3 && !started_; ++attempt) {
    port_ = FreePort();
    const std::string options = "-p " + std::to_string(port_) + " -c listen_addresses=127.0.0.1 -k " + folder_;
    started_ = Run(binaries_ + "/pg_ctl -D " + Quoted(data) + " -o " + Quoted(options) + " -l " +
                       Quoted(folder_ + "/postgres.log") + " -w -t 60 start",
                   90);
  }
  if (!started_) {
    error_ = "the server did not start; see " + folder_ + "/postgres.log";
    return false;
  }
  // The account a source is to be reached with: it may read the tables
  // the superuser makes, and nothing more.
  const std::string reader =
      "create role reader login; grant select on all tables in schema public to reader; "
      "alter default privileges for role stelvane in schema public grant select on tables to reader;";
  if (!Run(binaries_ + "/psql -X -q -h 127.0.0.1 -p " + std::to_string(port_) + " -U stelvane -d postgres -c " +
               Quoted(reader),
           60)) {
    error_ = "the reading account could not be made; see " + folder_ + "/server.log";
    return false;
  }
  return true;
}

void PostgresServer::Stop() {
  if (!started_) return;
  Run(binaries_ + "/pg_ctl -D " + Quoted(folder_ + "/data") + " -m immediate -w -t 60 stop", 90);
  started_ = false;
}

std::string PostgresServer::ConnectionText(const std::string& account) const {
  return "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + std::to_string(port_) + ";Database=postgres;Uid=" +
         account + ";Pwd=;";
}

}  // namespace testsupport
