/*
 * Forks a child that opens its own connection, begins an exclusive or immediate transaction and
 * makes an uncommitted write to tClass. The child reports over one pipe whether all of that
 * worked, then blocks reading a second pipe. LetGo closes that pipe, which ends the child, and
 * reaps it.
 */
#include "support/other_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/odbc.h"

namespace testsupport {

OtherProgram::OtherProgram(const std::string& databasePath, Holds holds) {
  int ready[2];
  int release[2];
  if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    platform::DatabaseConnection db;
    const bool holding = db.OpenConnection(platform::SqliteConnectionText(databasePath)) &&
                         db.ExecuteStatement(holds == Holds::Everything ? "begin exclusive" : "begin immediate") &&
                         db.ExecuteStatement("update tClass set item_clsname = item_clsname");
    (void)!::write(ready[1], holding ? "1" : "0", 1);
    char c;
    while (::read(release[0], &c, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char answer = '0';
  while (::read(ready[0], &answer, 1) < 0 && errno == EINTR) {
  }
  ::close(ready[0]);
  // A child that exits without writing leaves answer at '0', so Holding() is false.
  holding_ = answer == '1';
}

OtherProgram::~OtherProgram() { LetGo(); }

void OtherProgram::LetGo() {
  if (pid_ <= 0) return;
  ::close(release_);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace testsupport
