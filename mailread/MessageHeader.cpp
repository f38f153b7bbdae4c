#include "mailread/MessageHeader.h"

#include "mailread/MessageDates.h"

#include <chrono>
#include <thread>

MessageHeader::MessageHeader()
{
    resetHeaderRecord(*this);
}

void resetHeaderRecord(MessageHeader& record)
{
    // A message without a usable Date header carries the time of its listing.
    record.date = currentLocalDateTime();
    record.dateKnown = false;
    record.filePath.clear();
    record.from.clear();
    record.dateText.clear();
    record.subject.clear();
    record.to.clear();
    record.attachments.clear();
    record.messageId.clear();
    record.attachmentNames.clear();
}

bool hasAllListFields(const MessageHeader& r)
{
    return !r.from.empty() && !r.dateText.empty() && !r.subject.empty() && !r.to.empty() && !r.attachments.empty();
}

bool hasNoListFields(const MessageHeader& r)
{
    return r.from.empty() && r.dateText.empty() && r.subject.empty() && r.to.empty() && r.attachments.empty();
}

bool waitWhilePaused(const std::atomic<int>& runState)
{
    for (;;) {
        const int state = runState.load();
        if (state != kRunStatePause)
            return state == kRunStateRun;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}
