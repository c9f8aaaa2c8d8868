// The program's entry: start-up with the main window as the window after the splash.
#include "app/main_window.h"
#include "app/startup.h"

int main() {
  app::SetMainWindowFactory([]() -> QWidget* {
    auto* window = new app::MainWindow;
    // A goods database that cannot be opened ends the program with an error
    // code, after the window told the user why.
    if (!window->OnMainWindowCreated()) app::EndProgram(1);
    return window;
  });
  return app::ProgramEntry();
}
