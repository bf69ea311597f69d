#include "EventRecorder.h"

#include <cstdio>

void EventRecorder::record(const std::string& event)
{
    events_.push_back(event);
    if (logFile_.empty()) {
        return;
    }
    // Opened per event: the process may end at any moment, through exit code 1.
    if (FILE* log = _wfopen(logFile_.c_str(), L"ab")) {
        std::fputs(event.c_str(), log);
        std::fputc('\n', log);
        std::fclose(log);
    }
}

void EventRecorder::clear()
{
    events_.clear();
}

void EventRecorder::setLogFile(std::wstring path)
{
    logFile_ = std::move(path);
}
