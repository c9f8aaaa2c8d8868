// Reading printed PDF files back with poppler's pdfinfo and pdftoppm.
#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace testsupport {

inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Pages of the file; -1 when pdfinfo cannot read it.
inline int PdfPageCount(const std::string& pdf) {
  std::smatch m;
  const std::string info = CommandOutput("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
  if (!std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) return -1;
  return std::stoi(m[1]);
}

struct PageSize {
  double widthMm = 0;
  double heightMm = 0;
};

// The size of every page, in millimetres.
inline std::vector<PageSize> PdfPageSizes(const std::string& pdf) {
  const std::string info = CommandOutput("pdfinfo -f 1 -l 100000 " + Quoted(pdf) + " 2>/dev/null");
  std::vector<PageSize> sizes;
  const std::regex line(R"(Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts)");
  for (auto it = std::sregex_iterator(info.begin(), info.end(), line); it != std::sregex_iterator(); ++it)
    sizes.push_back({std::stod((*it)[1]) * 25.4 / 72.0, std::stod((*it)[2]) * 25.4 / 72.0});
  return sizes;
}

// One page (1-based) rendered in grey at the resolution.
inline QImage RenderPdfPage(const std::string& pdf, int page, int dpi) {
  QTemporaryDir dir;
  const std::string prefix = dir.path().toStdString() + "/page";
  CommandOutput("pdftoppm -gray -png -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                std::to_string(page) + " -singlefile " + Quoted(pdf) + " " + Quoted(prefix) + " 2>/dev/null");
  return QImage(QString::fromStdString(prefix + ".png"));
}

}  // namespace testsupport
