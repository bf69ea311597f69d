#pragma once

#include <string>
#include <vector>

// The test engine's record of what the host did to it, kept in memory and, when a log
// file is named, appended to it line by line so it survives the process.
class EventRecorder {
public:
    void record(const std::string& event);
    void clear();
    void setLogFile(std::wstring path);

    const std::vector<std::string>& events() const { return events_; }

private:
    std::vector<std::string> events_;
    std::wstring logFile_;
};
