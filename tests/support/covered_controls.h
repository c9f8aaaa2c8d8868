// Controls that cover one another or are cut off: what a window must never
// show at any size it lets the user give it.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolButton>
#include <QWidget>

#include <string>
#include <vector>

namespace testsupport {

// A widget the user reads or works; the parts of one (a date box's edit
// field, a list's header) belong to it.
inline bool IsControl(const QWidget* widget) {
  return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
         qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
         qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
         qobject_cast<const QProgressBar*>(widget) || qobject_cast<const QMenuBar*>(widget);
}

inline std::string DescribeControl(const QWidget* widget, const QRect& place) {
  QString text;
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
  if (auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
  return std::string(widget->metaObject()->className()) + " '" + text.toStdString() + "' at " +
         std::to_string(place.x()) + "," + std::to_string(place.y()) + " " + std::to_string(place.width()) + "x" +
         std::to_string(place.height());
}

// The shown controls of the window, each with its place in the window.
inline std::vector<std::pair<QWidget*, QRect>> ShownControls(QWidget& window) {
  std::vector<std::pair<QWidget*, QRect>> controls;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisible() || !IsControl(widget)) continue;
    bool part = false;
    for (QWidget* up = widget->parentWidget(); up && up != &window && !part; up = up->parentWidget())
      part = IsControl(up);
    if (!part) controls.emplace_back(widget, QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()));
  }
  return controls;
}

// What is wrong with the shown controls of the window, one text each: two
// that overlap, one that reaches outside a widget that holds it (cut off),
// and a tool bar or menu bar that folds items away because they do not fit.
inline std::vector<std::string> CoveredControls(QWidget& window) {
  std::vector<std::string> faults;
  const auto controls = ShownControls(window);
  for (size_t i = 0; i < controls.size(); ++i) {
    const auto& [widget, place] = controls[i];
    for (size_t j = i + 1; j < controls.size(); ++j)
      if (place.intersects(controls[j].second))
        faults.push_back(DescribeControl(widget, place) + " overlaps " +
                         DescribeControl(controls[j].first, controls[j].second));
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
      const QRect holder = up == &window ? window.rect() : QRect(up->mapTo(&window, QPoint(0, 0)), up->size());
      if (!holder.contains(place)) {
        faults.push_back(DescribeControl(widget, place) + " is cut off by its " + up->metaObject()->className());
        break;
      }
      if (up == &window) break;
    }
  }
  // The buttons that show where a bar hid what it had no room for.
  for (QToolButton* more : window.findChildren<QToolButton*>())
    if (more->isVisible() && (more->objectName() == QLatin1String("qt_toolbar_ext_button") ||
                              more->objectName() == QLatin1String("qt_menubar_ext_button")))
      faults.push_back(std::string(more->parentWidget()->metaObject()->className()) + " hides items that do not fit");
  return faults;
}

}  // namespace testsupport
