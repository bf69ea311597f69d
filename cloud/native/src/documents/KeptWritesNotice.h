#pragma once

#include <QString>

#include <cstdio>

namespace cv::cloud::native {

// A line on standard error about kept writes: what was not kept, or given up, is never lost
// without a word.
inline void noticeKeptWrites(const QString& line)
{
    std::fprintf(stderr, "corvalind: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace cv::cloud::native
