#include "EventRecorder.h"

#include <cstdio>

void EventRecorder::Record(const std::string& event) {
    events_.push_back(event);
    if (log_file_.empty()) {
        return;
    }
    // Opened per event: the process may end at any moment, through exit code 1.
    if (FILE* log = _wfopen(log_file_.c_str(), L"ab")) {
        std::fputs(event.c_str(), log);
        std::fputc('\n', log);
        std::fclose(log);
    }
}

void EventRecorder::Clear() {
    events_.clear();
}

void EventRecorder::SetLogFile(std::wstring path) {
    log_file_ = std::move(path);
}
