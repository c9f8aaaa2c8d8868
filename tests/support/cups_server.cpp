/*
 * Runs a private print service for tests. The constructor makes a temporary folder. Start writes
 * cupsd's configuration there, points CUPS_SERVER and CUPS_SERVERROOT at it for this process and
 * its children, starts cupsd in the foreground and polls its Unix socket until it answers. While
 * it runs, AddQueue and SaveQueueOptions set up printers through command-line tools and
 * configuration files, and the job queries ask the service through libcups. Pause and Resume stop
 * and continue the process, and Stop resumes it before ending it. The destructor stops the
 * service, restores both variables as they were before the first Start and deletes the folder.
 */
#include "support/cups_server.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

// The spawned cupsd gets this process's environment, which already carries the CUPS variables
// Start has just set.
extern char** environ;

namespace testsupport {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kPdfFilter = "/usr/lib/cups/filter/pdftopdf";

// Wraps text in single quotes for the shell and turns each quote into '\'' so it cannot end the
// quoting: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// False when the file could not be opened or the write failed.
bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// True when something accepts connections on the socket.
bool Answers(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address keeps a final NUL, so a path longer than sun_path minus one byte is cut
  // rather than left unterminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // A connect succeeds only while a process listens on the socket, which is how Start tells that
  // cupsd is ready.
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

CupsServer::CupsServer() {
  // mkdtemp replaces the X's in place; if it fails, folder_ stays empty and Start reports that.
  char folder[] = "/tmp/stelvane-cups-XXXXXX";
  if (::mkdtemp(folder)) folder_ = folder;
}

CupsServer::~CupsServer() {
  Stop();
  if (environmentSet_) {
    if (hadServer_) ::setenv("CUPS_SERVER", previousServer_.c_str(), 1);
    else ::unsetenv("CUPS_SERVER");
    if (hadServerRoot_) ::setenv("CUPS_SERVERROOT", previousServerRoot_.c_str(), 1);
    else ::unsetenv("CUPS_SERVERROOT");
    // Resets libcups so later calls in this process follow the restored variables.
    cupsSetServer(nullptr);
  }
  std::error_code ignored;
  // Errors are ignored so a half-removed folder cannot throw from a destructor.
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

// An empty result means the service can be tried; otherwise the text says why tests should skip
// it.
std::string CupsServer::Unavailable() {
  if (::geteuid() == 0) return {};  // Start says what is missing
  return "the throwaway print service (cupsd) runs as root, and the tests do not";
}

bool CupsServer::Start() {
  if (folder_.empty()) {
    error_ = "no folder for the print service under /tmp";
    return false;
  }
  if (::access(kCupsd, X_OK) != 0 || ::access(kPdfFilter, X_OK) != 0) {
    error_ = std::string("the print service's programs are missing (") + kCupsd + ", " + kPdfFilter +
             "): run scripts/setup (Debian packages cups-daemon, cups-client, cups-filters)";
    return false;
  }
  // The filters run as "lp": they must reach the spool and temporary folders.
  ::chmod(folder_.c_str(), 0755);
  // Every folder named in cups-files.conf below must exist before cupsd starts.
  for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "out"})
    fs::create_directories(folder_ + "/" + sub);
  ::chmod((folder_ + "/tmp").c_str(), 01777);
  socket_ = folder_ + "/cups.sock";
  const std::string conf = folder_ + "/conf";
  // cupsd listens only on the socket in the test folder, so it opens no network port.
  const bool written =
      WriteText(conf + "/cupsd.conf",
                "LogLevel debug\n"
                "Listen " + socket_ + "\n"
                "Browsing No\n"
                "WebInterface No\n"
                "DefaultShared No\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                // Any client may do anything: the service lives only as long as the test.
                "<Policy default>\n"
                "  JobPrivateAccess all\n  JobPrivateValues none\n"
                "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                "</Policy>\n") &&
      WriteText(conf + "/cups-files.conf",
                "FileDevice Yes\n"
                "ServerRoot " + conf + "\n"
                "RequestRoot " + folder_ + "/spool\n"
                "TempDir " + folder_ + "/tmp\n"
                "CacheDir " + folder_ + "/cache\n"
                "StateDir " + folder_ + "/state\n"
                "Printcap " + folder_ + "/state/printcap\n"
                "AccessLog " + folder_ + "/log/access_log\n"
                "ErrorLog " + folder_ + "/log/error_log\n"
                "PageLog " + folder_ + "/log/page_log\n"
                "SystemGroup root\n") &&
      WriteText(conf + "/client.conf", "ServerName " + socket_ + "\n");
  if (!written) {
    error_ = "cannot write the print service's configuration in " + conf;
    return false;
  }

  // This process and every tool it runs reach this service only.
  if (!environmentSet_) {
    // The previous values are saved only on the first Start, so the destructor restores what was
    // there before any Start.
    if (const char* v = std::getenv("CUPS_SERVER")) hadServer_ = true, previousServer_ = v;
    if (const char* v = std::getenv("CUPS_SERVERROOT")) hadServerRoot_ = true, previousServerRoot_ = v;
    environmentSet_ = true;
  }
  ::setenv("CUPS_SERVER", socket_.c_str(), 1);
  ::setenv("CUPS_SERVERROOT", conf.c_str(), 1);
  cupsSetServer(nullptr);  // libcups reads the variables afresh

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = folder_ + "/log/cupsd.out";
  // Standard output goes to log/cupsd.out in append mode, standard error joins it, and standard
  // input reads /dev/null.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string confFile = conf + "/cupsd.conf", filesFile = conf + "/cups-files.conf";
  std::vector<char*> argv = {const_cast<char*>(kCupsd), const_cast<char*>("-f"), const_cast<char*>("-c"),
                             const_cast<char*>(confFile.c_str()), const_cast<char*>("-s"),
                             const_cast<char*>(filesFile.c_str()), nullptr};
  // With -f cupsd stays in the foreground, so pid_ is cupsd itself and waitpid can watch it; -c
  // and -s name the two configuration files.
  const int spawned = posix_spawn(&pid_, kCupsd, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself rather than setting errno.
  if (spawned != 0) {
    pid_ = 0;
    error_ = std::string("cannot start cupsd: ") + std::strerror(spawned);
    return false;
  }
  // Ready when its socket answers; a loaded machine may take a while.
  for (int waited = 0; waited < 60000; waited += 50) {
    if (Answers(socket_)) return true;
    int status = 0;
    // WNOHANG returns at once; a match means cupsd has already exited, and the reap leaves no
    // zombie.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      error_ = "cupsd ended at start:\n" + LogTail();
      return false;
    }
    Sleep(50);
  }
  error_ = "cupsd did not answer on " + socket_ + " within a minute:\n" + LogTail();
  // The process is still running but not answering, so it is ended before returning.
  Stop();
  return false;
}

void CupsServer::Stop() {
  // Does nothing when no process runs, so a second call or a call after a failed Start has no
  // effect.
  if (pid_ <= 0) return;
  // A stopped process does not act on SIGTERM until it is continued, so Resume must come first.
  Resume();
  ::kill(pid_, SIGTERM);
  int status = 0;
  // Waits up to 30 s in 20 ms steps, then falls back to SIGKILL and a blocking wait.
  for (int waited = 0; waited < 30000; waited += 20) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      break;
    }
    Sleep(20);
  }
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
  }
  // A socket left behind would still be found, though nothing answers it.
  ::unlink(socket_.c_str());
}

bool CupsServer::Run(const std::string& command) {
  // timeout caps each command at 120 s, and its output is appended to log/commands for LogTail.
  const std::string line = "timeout 120 " + command + " >>" + Quoted(folder_ + "/log/commands") + " 2>&1";
  // Only an exit status of 0 counts as success; a timeout or a failed command gives false.
  return std::system(line.c_str()) == 0;
}

bool CupsServer::SaveQueueOptions(const std::string& queue, const std::string& options) {
  // Each call appends one "Dest" line to conf/lpoptions, so options for several queues build up in
  // the file.
  std::ofstream file(folder_ + "/conf/lpoptions", std::ios::app);
  file << "Dest " << queue << " " << options << "\n";
  return static_cast<bool>(file.flush());
}

bool CupsServer::AddQueue(const std::string& name) {
  const std::string ppd = std::string(STELVANE_SOURCE_DIR) + "/tests/support/cups/label_pdf_printer.ppd";
  return Run("lpadmin -p " + Quoted(name) + " -E -v " + Quoted("file://" + QueueOutput(name)) + " -P " +
             Quoted(ppd));
}

int CupsServer::JobState(int jobId) {
  cups_job_t* jobs = nullptr;
  // Asks for every job, finished ones too; a failed request gives a count of zero or less and so
  // no loop passes.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  int state = 0;
  for (int i = 0; i < count; ++i)
    if (jobs[i].id == jobId) state = jobs[i].state;
  cupsFreeJobs(count, jobs);
  // 0 when no job with that id exists.
  return state;
}

int CupsServer::JobCount() {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  cupsFreeJobs(count, jobs);
  // A negative count from a failed request is reported as no jobs.
  return count < 0 ? 0 : count;
}

int CupsServer::LastJobId() {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  int last = 0;
  for (int i = 0; i < count; ++i) last = std::max(last, jobs[i].id);
  cupsFreeJobs(count, jobs);
  // 0 when there are no jobs.
  return last;
}

// Polls every 100 ms, so seconds = 5 gives 50 polls; returns the first state at or past canceled
// (canceled, aborted or completed), or 0 on timeout.
int CupsServer::WaitForJob(int jobId, int seconds) {
  for (int waited = 0; waited < seconds * 1000; waited += 100) {
    const int state = JobState(jobId);
    if (state >= IPP_JSTATE_CANCELED) return state;
    Sleep(100);
  }
  return 0;
}

std::string CupsServer::JobAttribute(int jobId, const std::string& name) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  std::string value;
  if (response) {
    // Only the first attribute of that name counts, whatever its value tag; its text is cut to
    // 1023 characters.
    if (ipp_attribute_t* attribute = ippFindAttribute(response, name.c_str(), IPP_TAG_ZERO)) {
      char text[1024];
      ippAttributeString(attribute, text, sizeof text);
      value = text;
    }
    ippDelete(response);
  }
  // Empty when there was no response or no such attribute.
  return value;
}

std::vector<std::pair<int, int>> CupsServer::JobStates() {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  std::vector<std::pair<int, int>> states;
  for (int i = 0; i < count; ++i) states.emplace_back(jobs[i].id, jobs[i].state);
  cupsFreeJobs(count, jobs);
  return states;
}

void CupsServer::Pause() {
  // paused_ is set only when the signal was delivered, so Resume sends SIGCONT only to a process
  // that really stopped.
  if (pid_ > 0 && !paused_) paused_ = ::kill(pid_, SIGSTOP) == 0;
}

void CupsServer::Resume() {
  if (pid_ > 0 && paused_) ::kill(pid_, SIGCONT);
  // Cleared even without a process, so a later Start begins unpaused.
  paused_ = false;
}

size_t CupsServer::LogSize(const std::string& name) const {
  std::error_code ec;
  const auto size = fs::file_size(LogPath(name), ec);
  // 0 when the log does not exist yet.
  return ec ? 0 : static_cast<size_t>(size);
}

bool CupsServer::WaitForLogLine(const std::string& name, const std::string& text, size_t offset, int seconds,
                                pid_t watch) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string seen;  // the log past offset, as far as it was read
  for (;;) {
    std::ifstream in(LogPath(name), std::ios::binary);
    // Each pass seeks past what was already read, so only new bytes are added to seen.
    in.seekg(static_cast<std::streamoff>(offset + seen.size()));
    std::stringstream more;
    more << in.rdbuf();
    seen += more.str();
    // Only whole lines count: the service may be writing the last one.
    const size_t lineEnd = seen.rfind('\n');
    // Matches only text before the last newline: with seen = "ab\nxy" and text "xy", the wait goes
    // on until the line ends.
    if (lineEnd != std::string::npos && seen.substr(0, lineEnd).find(text) != std::string::npos) return true;
    if (watch > 0) {
      // Ended, but left for its parent to reap.
      siginfo_t info{};
      // WNOWAIT checks whether the watched process has exited without reaping it, so its parent
      // can still collect its status.
      if (::waitid(P_PID, static_cast<id_t>(watch), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == watch)
        return false;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    // Polls every millisecond until the deadline.
    Sleep(1);
  }
}

std::string CupsServer::LogTail() const {
  std::string text;
  for (const char* name : {"/log/cupsd.out", "/log/commands", "/log/error_log"}) {
    std::ifstream in(folder_ + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string all = buffer.str();
    // Keeps only the last 4000 bytes of each log, and leaves out logs that are missing or empty.
    if (all.size() > 4000) all = all.substr(all.size() - 4000);
    if (!all.empty()) text += std::string("--- ") + name + "\n" + all;
  }
  return text;
}

}  // namespace testsupport
