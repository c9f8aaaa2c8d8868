// The class page's editing: the modal class editor, which adds or modifies
// one row of tClass on its own connection and reloads the calling list, and
// the page's delete, which removes the current class at once.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "goods/editor_support.h"

class QLabel;
class QLineEdit;

namespace goods {

class ClassEditorWindow : public EditorWindow {
 public:
  explicit ClassEditorWindow(QWidget* parent = nullptr);

  // The window's creation: opens the editor connection, translates and
  // prepares for core::EditorMode. False when the goods database could not be
  // opened (the user was told why); the caller then ends the program.
  bool OnClassEditorCreated();
  void TranslateClassEditor();
  void PrepareClassEditor();
  // Writes the class; true when it was written. closeAfter closes the window.
  bool SaveClass(bool closeAfter);
  // The "新增(&N)" button: saves in add mode, then empties the fields for the
  // next class.
  void NewClass();

  QLineEdit& NumberEdit() { return *numberEdit_; }
  QLineEdit& NameEdit() { return *nameEdit_; }

 private:
  // The class loaded for modifying: the condition that finds its rows and
  // the name shown.
  struct Loaded {
    std::string condition;
    std::string name;
  };

  QLineEdit* numberEdit_;
  QLineEdit* nameEdit_;
  QLabel* labels_[2];
  std::optional<Loaded> loaded_;
};

// Opens the class editor modally for core::EditorMode on core::EditorCallerList.
// When the goods database cannot be opened, endProgram(1) runs and the
// window is not shown. True when a class was written.
bool RunClassEditor(QWidget* parent, const std::function<void(int)>& endProgram);

// Deletes the class of the list's current row at once, without asking.
// True when it was deleted; a class already gone is reported and refresh
// reads the lists anew.
bool DeleteCurrentClass(platform::DatabaseConnection& connection, platform::ListView& classList,
                        const std::function<void()>& refresh);

}  // namespace goods
