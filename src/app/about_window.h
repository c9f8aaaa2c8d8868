// The about window: product name, maker, version and build, rights line.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace app {

inline constexpr const char* kVersion = "1.0.7.6";
inline constexpr const char* kBuild = "11071200";

// The body text of the about window for the given year: four lines joined
// by CR LF.
std::string AboutBodyText(int year);

class AboutWindow : public QDialog {
 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  QLabel* BodyLabel() const { return body_; }
  QLabel* ProductLabel() const { return product_; }
  QPushButton* OkButton() const { return okButton_; }

 private:
  QLabel* product_;
  QLabel* body_;
  QPushButton* okButton_;
};

// The main window's about command: shows the about window modally.
void ShowAboutWindow(QWidget* parent);

}  // namespace app
