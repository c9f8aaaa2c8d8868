// Program texts (GB18030) at the Qt edge: conversion to and from QString.
#include "platform/qt_text.h"

namespace platform {

QString ToQString(const std::string& gbk) { return QString::fromUtf8(GbkToUtf8(gbk)); }

std::string FromQString(const QString& text) { return Utf8ToGbk(text.toUtf8().toStdString()); }

}  // namespace platform
