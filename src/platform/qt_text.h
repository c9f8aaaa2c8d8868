// Program texts (GB18030) at the Qt edge, without loss either way.
#pragma once

#include <QString>
#include <string>

#include "platform/text.h"

namespace platform {

QString ToQString(const std::string& gbk);
std::string FromQString(const QString& text);

}  // namespace platform
