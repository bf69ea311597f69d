#pragma once

#include <QFunctionPointer>
#include <QString>

namespace cv::cloud::native {

// A library of the native halves that the program loads when it is first needed rather
// than at its start: from the folder of the running program only, never from the
// current directory or the search path; once, and never unloaded. The halves use one
// function of it, which makes what they need.
class FirstUseLibrary {
public:
    // `fileName`: the library's file in the program's folder; `function`: the one the
    // halves call.
    FirstUseLibrary(QString fileName, const char* function);

    // The function, loading the library at the first call; null when the library or the
    // function is missing, with the reason in error().
    QFunctionPointer function();
    const QString& error() const { return error_; }
    // The path the library is loaded from.
    QString path() const;

private:
    QString fileName_;
    const char* functionName_;
    QFunctionPointer function_ = nullptr;
    QString error_;
    bool tried_ = false;
};

} // namespace cv::cloud::native
