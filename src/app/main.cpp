#include "app/startup.h"
#include "app/main_window.h"

int main() {
  app::SetMainWindowFactory([]() -> QWidget* {
    auto* window = new goods::MainWindow;
    // A goods database that cannot be opened ends the program with an error
    // code, after the window told the user why.
    if (!window->OnMainWindowCreated()) app::EndProgram(1);
    return window;
  });
  return app::ProgramEntry();
}
