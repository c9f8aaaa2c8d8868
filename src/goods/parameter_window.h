// The external data source: an ODBC connection text and a query kept in
// [Databaseparameter] of Settings.ini, edited and tested in the modal
// parameter window, and used to fill the print list from any ODBC source.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/list_view.h"
#include "platform/odbc.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace goods {

// The section and keys of the source in Settings.ini.
inline constexpr const char* kSourceSection = "Databaseparameter";
inline constexpr const char* kSourceConnectionKey = "Databaseconn";
inline constexpr const char* kSourceQueryKey = "Datatablefin";

// An edit box that wraps its text over several lines but holds one line: the
// INI file keeps a value on one line, so Enter adds nothing and pasted line
// breaks become spaces. It selects its whole text when it receives the focus.
class WrappingLineEdit : public QPlainTextEdit {
 public:
  explicit WrappingLineEdit(QWidget* parent = nullptr);
  std::string Text() const;
  void SetText(const std::string& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
};

class ParameterWindow : public QDialog {
 public:
  // Runs OnParameterWindowCreated.
  explicit ParameterWindow(QWidget* parent = nullptr);

  void OnParameterWindowCreated();
  // OK: tests the connection text and the query on a connection of the
  // window's own, which ends with the test, and stores both only when the
  // test passes; then closes the window. False (after a message) when a
  // check failed; the texts stay.
  bool SaveExternalSource();

  WrappingLineEdit& ConnectionTextEdit() { return *connectionEdit_; }
  WrappingLineEdit& SourceQueryEdit() { return *queryEdit_; }
  QPushButton& OkButton() { return *okButton_; }
  QPushButton& ReturnButton() { return *returnButton_; }

 private:
  QGroupBox* connectionGroup_;
  QGroupBox* queryGroup_;
  WrappingLineEdit* connectionEdit_;
  WrappingLineEdit* queryEdit_;
  QLabel* infoLabel_;
  QPushButton* okButton_;
  QPushButton* returnButton_;
};

// How far one load from the external source may go: its time, and the
// rows and bytes of cell text the print list takes from it.
struct ExternalLoadLimits {
  std::chrono::seconds time{60};
  size_t rows = 1000000;
  size_t bytes = size_t{256} << 20;
};
// Sets the limits of the loads from now on (tests make them small); returns
// the ones before.
ExternalLoadLimits SetExternalLoadLimits(const ExternalLoadLimits& limits);

// Fills the print list from the external source. Opens the parameter window
// first when the stored connection text or query is blank, and stops when
// they are still blank. A refused connection text (its options, a driver
// named by a path) or a connection that cannot be opened is reported and
// the list keeps its rows, as does an account on PostgreSQL that may do
// more than read; a successful open replaces connection, which is closed
// again once the rows are read, so that nothing the query did to the
// session outlives the load. A query that its check refuses leaves the
// list empty, with the refusal. Every step that talks to the server runs
// while the window takes its messages; a load that takes a while shows a
// window that stops it, and one that reaches its limits
// (ExternalLoadLimits) stops by itself; either leaves the list empty and
// says why, once the transaction is rolled back and the connection ended.
// True when the list was filled again, from the source.
bool LoadExternalPrintList(QWidget* parent, std::shared_ptr<platform::DatabaseConnection>& connection,
                           platform::ListView& printList, QWidget* rowEditorStrip);

}  // namespace goods
