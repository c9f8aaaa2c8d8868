// Files and system: the program directory, file existence and listing, the
// clock, the code page, the help browser, the wait cursor and letting pending
// window messages through. Paths are UTF-8 (the file system's encoding).
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace platform {

// The folder of the executable, ending without a separator. Tests point it
// elsewhere with SetProgramDirectory.
std::string ProgramDirectory();
void SetProgramDirectory(const std::string& directory);

// The path of a file next to the program.
std::string ProgramFile(const std::string& name);

std::string CurrentDirectory();
bool FileExists(const std::string& path);
// Names (not paths) of the regular files in the folder whose names end with
// the suffix (".lng"), compared ignoring ASCII case, sorted.
std::vector<std::string> ListFiles(const std::string& directory, const std::string& suffix);

// The local date and time now.
std::tm Now();

// 936 for zh_CN/zh_SG, 950 for zh_TW/zh_HK, else 1252, from the locale.
int AnsiCodePage();
// Tests may fix the code page (0 restores the locale's).
void SetAnsiCodePage(int codePage);

// Opens the file in the desktop's default browser, without a shell.
bool OpenInBrowser(const std::string& path);

// Lets pending window messages through without user input, so no click
// re-enters a handler that is still running.
void ProcessPendingMessages();

// True on the thread that runs the windows.
bool OnWindowThread();

// Gives the memory this thread's heap holds free back to the system.
void ReleaseFreedMemory();

// Shows the wait cursor while it lives.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform
