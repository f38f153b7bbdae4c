#pragma once

#include "LocalDateTime.h"

#include <atomic>
#include <string>
#include <unordered_set>

// Run states shared by the reader and the loops that drive it.
enum RunState : int { kRunStateRun = 0, kRunStateStop = 1, kRunStatePause = 2 };

// The header fields read from one message file.
struct ST_EML_HEADER_INFO {
    std::unordered_set<std::u16string> attachmentNames;  // lower-cased names already added
    std::atomic<int> runState{kRunStateRun};             // 0 run, 2 pause, any other value stop
    std::u16string from;
    std::u16string dateText;
    std::u16string subject;
    std::u16string to;
    std::u16string attachments;  // names joined by " <;> "
    std::u16string messageId;
    std::u16string filePath;
    LocalDateTime date;
    bool dateKnown = false;

    ST_EML_HEADER_INFO();
};

// Whether From, Date, Subject, To and Attachments are all filled, or all empty.
bool HasAllListFields(const ST_EML_HEADER_INFO& record);
bool HasNoListFields(const ST_EML_HEADER_INFO& record);

// Empties the record; `date` becomes the current local time. `runState` is left alone.
void ResetHeaderRecord(ST_EML_HEADER_INFO& record);

// While the run state is "pause", sleeps 200 ms and looks again. True when the
// caller may go on (state 0), false when it must stop.
bool WaitWhilePaused(const std::atomic<int>& runState);
