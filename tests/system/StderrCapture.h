// Everything written to standard error while it lives goes to a file the test can read,
// so a test can tell what the app printed. Child processes started meanwhile write there
// too; appLines() leaves out the local cloud service's own lines.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryFile>

namespace cv::test {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture(); // puts the old standard error back
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    bool isValid() const { return savedFd_ >= 0; }
    // All that was written so far.
    QString text() const;
    // The non-empty lines that did not come from corvalind-localcloud.
    QStringList appLines() const;

private:
    QTemporaryFile file_;
    int savedFd_ = -1;
};

} // namespace cv::test
