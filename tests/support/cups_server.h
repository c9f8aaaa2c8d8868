// A throwaway print service for tests: a cupsd of the test's own, run as
// root (it runs its filters as "lp"), with its configuration, spool, logs and
// socket in a folder of its own under /tmp, and queues whose device is a file
// in that folder ("file:" devices, FileDevice Yes). Each queue uses the test
// label printer (support/cups/label_pdf_printer.ppd): the service's own
// pdftopdf filter turns each job into the PDF the queue writes, applying page
// sets, pages per sheet and scaling as a real queue would.
//
// While it runs, CUPS_SERVER names its socket and CUPS_SERVERROOT its
// configuration folder, so this process's libcups, Qt's printer list and the
// lp tools reach it and no other service, and saved options (lpoptions) go
// to its folder. Both are put back when it goes.
#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testsupport {

class CupsServer {
 public:
  CupsServer();
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Why no service can be run here at all (not root, or the service's
  // programs are not installed and cannot be); "" when one can.
  static std::string Unavailable();

  // Writes the configuration and starts the service; false with Error().
  bool Start();
  // The service goes away: no socket answers any more.
  void Stop();
  bool Running() const { return pid_ > 0; }
  const std::string& Error() const { return error_; }
  const std::string& Folder() const { return folder_; }

  // An enabled queue that accepts jobs and writes each one to its own
  // output file, replacing the one before.
  bool AddQueue(const std::string& name);
  std::string QueueOutput(const std::string& name) const { return folder_ + "/out/" + name + ".pdf"; }

  // Runs a CUPS command line (lpadmin, cupsreject, cupsdisable, lpoptions,
  // ...) against this service; its output goes to the log. True when it
  // exited 0.
  bool Run(const std::string& command);

  // Saves options for a queue as the system's lpoptions file does (in this
  // service's configuration folder), such as "Resolution=203dpi": the
  // lpoptions tool run as root writes root's own file, which every test
  // on the machine shares.
  bool SaveQueueOptions(const std::string& queue, const std::string& options);

  // Waits until the job has ended (completed, cancelled or aborted) and
  // returns its IPP job-state (9 completed), or 0 when it did not end.
  int WaitForJob(int jobId, int seconds = 180);
  // The IPP job-state of a job now, 0 when the service does not know it.
  int JobState(int jobId);
  // Jobs the service knows, ended or not, and the newest one's id (0: none).
  int JobCount();
  int LastJobId();
  // The value of one attribute of a job as text ("" when it has none).
  std::string JobAttribute(int jobId, const std::string& name);

  // The IPP job-states of every job the service knows, by job id.
  std::vector<std::pair<int, int>> JobStates();
  // Makes the queue the service's default printer.
  bool SetDefault(const std::string& name) { return Run("lpadmin -d " + name); }

  // The service stops answering (SIGSTOP) or answers again (SIGCONT).
  void Pause();
  void Resume();

  // One of the service's logs, such as "access_log": a line for each
  // request it answered, written as it answers.
  std::string LogPath(const std::string& name) const { return folder_ + "/log/" + name; }
  // Waits until a line that holds text has been written to the log past
  // offset, checking at once and then every millisecond; false after the
  // seconds, or as soon as the process watch (when not 0) has ended.
  bool WaitForLogLine(const std::string& name, const std::string& text, size_t offset, int seconds,
                      pid_t watch = 0) const;
  // The log's size now, the offset to wait past.
  size_t LogSize(const std::string& name) const;

  // The end of the service's error log, for failure messages.
  std::string LogTail() const;

 private:
  std::string folder_;
  std::string socket_;
  pid_t pid_ = 0;
  std::string error_;
  std::string previousServer_, previousServerRoot_;
  bool hadServer_ = false, hadServerRoot_ = false;
  bool environmentSet_ = false;
  bool paused_ = false;
};

}  // namespace testsupport
