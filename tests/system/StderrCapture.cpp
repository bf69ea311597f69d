/*
 * Sends the process's standard error descriptor into a temporary file while the object lives: the
 * constructor keeps a duplicate of the old descriptor and puts the file's in its place, and the
 * destructor swaps it back and replays what was caught. text() reads the file afresh by name each
 * time, and appLines() filters it.
 */
#include "StderrCapture.h"

#include <QFile>

#include <unistd.h>

#include <cstdio>

namespace cv::test {

StderrCapture::StderrCapture()
{
    if (!file_.open())
        return;
    // Flushed first so output buffered before the capture still goes to the old standard error.
    std::fflush(stderr);
    savedFd_ = ::dup(STDERR_FILENO);
    // When the swap fails the saved copy is closed, so isValid() is false and the destructor does
    // nothing.
    if (savedFd_ >= 0 && ::dup2(file_.handle(), STDERR_FILENO) < 0) {
        ::close(savedFd_);
        savedFd_ = -1;
    }
}

StderrCapture::~StderrCapture()
{
    if (savedFd_ < 0)
        return;
    std::fflush(stderr);
    ::dup2(savedFd_, STDERR_FILENO);
    ::close(savedFd_);
    // What was caught goes on to the real standard error, for the test's log.
    const QByteArray caught = text().toLocal8Bit();
    if (!caught.isEmpty()) {
        std::fwrite(caught.constData(), 1, size_t(caught.size()), stderr);
        std::fflush(stderr);
    }
}

QString StderrCapture::text() const
{
    // Flushed so text still in stdio's buffer is in the file before it is read.
    std::fflush(stderr);
    QFile reader(file_.fileName());
    if (!reader.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(reader.readAll());
}

QStringList StderrCapture::appLines() const
{
    QStringList lines;
    for (const QString& line : text().split(QLatin1Char('\n'))) {
        // Blank and whitespace-only lines are left out.
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("corvalind-localcloud")))
            lines.append(line);
    }
    return lines;
}

} // namespace cv::test
