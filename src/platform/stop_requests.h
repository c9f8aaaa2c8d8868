// A long job that the user may stop: while it runs, no input reaches the
// program's windows, so no handler starts inside it; Esc, or closing a
// window, only notes that the user asks to stop. The job looks at the note
// where it can stop cleanly, and asks the user there.
#pragma once

#include <QObject>
#include <string>

namespace platform {

class StopRequests : public QObject {
 public:
  StopRequests();
  ~StopRequests() override;
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  // Lets pending window messages through, the user's input too (held off
  // as above), and tells whether Esc or a window's close came since the
  // last call.
  bool Asked();

  // Shows a question with Yes and No, titled as given, with the input let
  // through to it and the normal cursor; true for Yes.
  bool Confirm(const std::string& question, const std::string& title);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool asked_ = false;
  bool holding_ = true;
};

}  // namespace platform
