// The folders where a job for the print service is written before it is
// handed over: one per job, "stelvane-print-<owner>-XXXXXX" in the temporary
// folder, where the owner names the goods database that counts the job's
// labels, with a marker file that says the program made it. The copy of the
// program that writes one holds a lock on it (flock) for as long as the job
// may still need settling, so that a later start tells a folder that an
// ended run left from one in use, and settles only its own database's.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class SpoolFolder {
 public:
  // A new folder of that owner (SpoolOwner), locked; nullptr, with errno
  // saying why, when none can be made.
  static std::unique_ptr<SpoolFolder> Create(const std::string& owner);
  // Removes the folder with its files, unless it was let go.
  ~SpoolFolder();
  SpoolFolder(const SpoolFolder&) = delete;
  SpoolFolder& operator=(const SpoolFolder&) = delete;

  // The folder (local file name bytes).
  const std::string& Path() const { return path_; }
  // Its name, "stelvane-print-<owner>-XXXXXX": what the job made from it
  // carries.
  std::string Tag() const;
  // Removes the folder's files but keeps the folder, and gives up the lock:
  // the next start finds it as an ended run's and settles its job then.
  void LetGo();

 private:
  friend std::vector<std::unique_ptr<SpoolFolder>> TakeLeftSpoolFolders(const std::string& owner);
  SpoolFolder(std::string path, int lock) : path_(std::move(path)), lock_(lock) {}
  std::string path_;
  int lock_ = -1;  // the open folder, locked; -1 once let go
};

// The temporary folder the spool folders are made in (local file name bytes).
std::string TemporaryFolder();

// The owner of the spool folders of jobs whose counts go to the goods
// database at that path: a name made from the path, the same at every start.
std::string SpoolOwner(const std::string& databasePath);

// The spool folders in the temporary folder that ended runs of that owner
// left: made by the program (their exact name and marker), this user's, and
// locked by no running copy. Each is locked now by the object returned,
// which removes it when it goes unless let go. An empty folder of that
// form and no marker, as a run killed while it made or removed its folder
// leaves it, is removed here.
std::vector<std::unique_ptr<SpoolFolder>> TakeLeftSpoolFolders(const std::string& owner);

// True when a running copy of the program holds the spool folder of that
// tag in the temporary folder.
bool SpoolFolderInUse(const std::string& tag);

}  // namespace platform
