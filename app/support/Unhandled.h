#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>

namespace briefing {

// The app's one path for errors that nobody handles: a line on standard error, and
// the event loop goes on.
void reportUnhandledError(std::exception_ptr error, const QString& where);

// Runs a task that nobody awaits; whatever it throws goes to reportUnhandledError.
void runDetached(QCoro::Task<> task, QString where);

} // namespace briefing
