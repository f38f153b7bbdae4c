#pragma once

#include "mailread/LocalDateTime.h"

#include <atomic>
#include <string>
#include <unordered_set>

// Run states shared by the reader and the loops that drive it.
enum RunState : int { kRunStateRun = 0, kRunStateStop = 1, kRunStatePause = 2 };

// The header fields read from one message file.
struct MessageHeader {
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

    MessageHeader();
};

// Whether From, Date, Subject, To and Attachments are all filled, or all empty.
bool hasAllListFields(const MessageHeader& record);
bool hasNoListFields(const MessageHeader& record);

// Empties the record; `date` becomes the current local time. `runState` is left alone.
void resetHeaderRecord(MessageHeader& record);

// While the run state is "pause", sleeps 200 ms and looks again. True when the
// caller may go on (state 0), false when it must stop.
bool waitWhilePaused(const std::atomic<int>& runState);
