// Pieces that the class and goods pages, their editors and the parameter
// window share: opening an editor's own connection, the editors' common
// window (captions, questions, the end of a save), reading a list cell by its
// column title, deleting a list's current record.
#pragma once

#include <QDialog>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "platform/list_view.h"
#include "platform/odbc.h"

class QLineEdit;
class QPushButton;

namespace goods {

// Opens the connection on the goods database. When that fails, tells the
// user which file could not be opened and the driver's reason (failure, when
// given, receives that text) and returns false; the caller then ends the
// program.
bool OpenGoodsDatabaseOrReport(platform::DatabaseConnection& connection, std::string* failure = nullptr);
// The same at start-up, after reading the file once on a connection of its
// own: a file that is no goods database, or that another program holds, is
// reported here (within the driver's timeout) rather than by every page.
bool OpenGoodsDatabaseAtStartUpOrReport(platform::DatabaseConnection& connection, std::string* failure = nullptr);

// Shows the driver's message of a statement that failed, so a refused write
// is never taken for a stored one.
void ReportFailedStatement(const platform::DatabaseConnection& connection, const std::string& title);

// Tells the user that the record of a row is gone from the goods database
// (deleted, or its ID changed) and that nothing was saved.
void ReportGoneRecord(const std::string& title);

// The row's cell under the built-in column key (FindBuiltInColumn); "" when
// the list has no such column.
std::string CellUnderTitle(platform::ListView& list, int row, const std::string& key, const std::string& defaultText);

// Deletes the record of the list's current row (PickedRecordCondition: its
// ID), then the row itself; the last row becomes current and marked. Other
// records sharing its key stay. A statement that fails is reported and the
// row stays. A record already gone is reported and refresh reads the list
// anew. False when nothing was deleted (no current row, a refused
// statement, a gone record).
bool DeleteCurrentRecord(platform::DatabaseConnection& connection, platform::ListView& list, const std::string& table,
                         const std::function<void()>& refresh);

// A designed caption: translation key, built-in text (UTF-8 in the source)
// and place.
struct DesignedCaption {
  const char* key;
  const char* text;
  QRect place;
};

// A sunken horizontal line.
void AddSeparator(QWidget* parent, const QRect& place);

// The captions of one column, each with the control right of it. When a
// translated caption needs more room, every caption of the column widens to
// the widest need and the control beside it gives up as much from its left
// edge (at most half its width), so the captions show whole and the
// controls stay in line.
void FitCaptionColumn(const std::vector<std::pair<QWidget*, QWidget*>>& rows);

// The class and goods editors: a modal window with its own connection to
// the goods database and the buttons "新增(&N)", "确定(&O)" and "取消(&C)".
class EditorWindow : public QDialog {
 public:
  platform::DatabaseConnection& EditorConnection() { return editorConnection_; }
  // True once this window wrote a row, or found the row it modifies gone:
  // the lists that show the table then read it anew.
  bool Wrote() const { return wrote_; }
  QPushButton& NewButton() { return *buttons_[0]; }
  QPushButton& OkButton() { return *buttons_[1]; }
  QPushButton& CancelButton() { return *buttons_[2]; }

 protected:
  // titleKey and titleText: the title of the editor's messages.
  EditorWindow(QWidget* parent, const char* titleKey, const char* titleText, const char* name, QSize size);

  // Adds a button per caption; the first three are new, OK and cancel, which
  // run onNew, save(true) and close the window. OK is the default button:
  // Enter in a field confirms the window.
  void AddButtons(const std::vector<DesignedCaption>& captions, std::function<void()> onNew,
                  std::function<bool(bool)> save);
  // Each button's caption := TranslateText(its key, its current caption).
  void TranslateButtons();
  // The title of the editor's messages.
  std::string Title() const;
  // A message with the editor's title; the field gets the focus. False.
  bool Refuse(const std::string& message, QWidget& field);
  // Asks whether to write over the existing rows of a number. No: the number
  // is selected and focused, and false comes back.
  bool ConfirmOverwrite(const std::string& question, QLineEdit& numberEdit);
  // After the statement: a refused one is reported and the input stays
  // (false); a written one reloads core::EditorCallerList with the query,
  // keeping its current row, and closes the window when closeAfter (true).
  bool FinishSave(bool written, const std::string& reloadQuery, bool closeAfter);
  // After a write that found its record gone: the user is told, the caller's
  // list is read anew with the query and the window closes. False.
  bool FinishGone(const std::string& reloadQuery);

  platform::DatabaseConnection editorConnection_;
  std::vector<QPushButton*> buttons_;
  std::vector<const char*> buttonKeys_;

 private:
  const char* titleKey_;
  const char* titleText_;
  bool wrote_ = false;
};

// Creates the editor, lets setUp see it, runs its creation handler and shows
// it modally. When the goods database could not be opened, endProgram(1)
// runs and the window is not shown. True as Wrote().
template <typename Editor>
bool RunEditor(QWidget* parent, bool (Editor::*created)(), const std::function<void(int)>& endProgram,
               const std::function<void(Editor&)>& setUp = {}) {
  Editor editor(parent);
  if (setUp) setUp(editor);
  if (!(editor.*created)()) {
    endProgram(1);
    return false;
  }
  editor.exec();
  return editor.Wrote();
}

}  // namespace goods
