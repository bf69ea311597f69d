/*
 * Turns an error that escaped every handler into one flushed line on standard error, naming the
 * place passed in. runDetached wraps its task in a coroutine that awaits it and catches
 * everything, so a task that nobody awaits still has its error reported.
 */
#include "support/Unhandled.h"

#include <cstdio>

namespace briefing {

void reportUnhandledError(std::exception_ptr error, const QString& where)
{
    QString what;
    try {
        // Rethrowing is the only way to read what the pointer holds; anything not derived from
        // std::exception gets the generic text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
        what = QStringLiteral("an error of unknown kind");
    }
    std::fprintf(stderr, "Corvalind: unhandled error in %s: %s\n", where.toLocal8Bit().constData(),
                 what.toLocal8Bit().constData());
    std::fflush(stderr);
}

namespace {
QCoro::Task<> guarded(QCoro::Task<> task, QString where)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUnhandledError(std::current_exception(), where);
    }
}
} // namespace

void runDetached(QCoro::Task<> task, QString where)
{
    // The returned task is dropped on purpose: the coroutine runs on by itself.
    guarded(std::move(task), std::move(where));
}

} // namespace briefing
