// Field paths of the document database: dot-separated names, each either simple
// ([A-Za-z_][A-Za-z0-9_]*) or quoted in backticks with \` and \\ escapes.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace cv::localcloud {

std::optional<QStringList> parseFieldPath(QStringView path);

} // namespace cv::localcloud
