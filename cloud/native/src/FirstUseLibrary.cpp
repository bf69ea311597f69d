/*
 * Resolves one function from a library beside the running program. The library is loaded at the
 * first request and the outcome is cached, so later calls return the same pointer, or null with
 * the same error, without trying again.
 */
#include "FirstUseLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace cv::cloud::native {

FirstUseLibrary::FirstUseLibrary(QString fileName, const char* function) : fileName_(std::move(fileName)), functionName_(function)
{
}

QString FirstUseLibrary::path() const
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(fileName_);
}

QFunctionPointer FirstUseLibrary::function()
{
    if (tried_)
        return function_;
    tried_ = true;
    if (!QFileInfo::exists(path())) {
        error_ = QStringLiteral("%1 is missing").arg(path());
        return nullptr;
    }
    // An absolute path: QLibrary then looks nowhere else.
    QLibrary library(path());
    if (!library.load()) {
        error_ = QStringLiteral("%1 could not be loaded: %2").arg(path(), library.errorString());
        return nullptr;
    }
    // QLibrary's destructor does not unload the library, so the resolved pointer stays valid after
    // library goes out of scope.
    function_ = library.resolve(functionName_);
    if (!function_)
        error_ = QStringLiteral("%1 has no function %2").arg(path(), QLatin1String(functionName_));
    return function_;
}

} // namespace cv::cloud::native
