/*
 * Sets up, empties and tests the record of one message's list fields, and holds a reading loop
 * while its run state says pause. The constructor goes through ResetHeaderRecord, so a new record
 * and a reused one start alike.
 */
#include "HeaderInfo.h"

#include "MessageDates.h"

#include <chrono>
#include <thread>

ST_EML_HEADER_INFO::ST_EML_HEADER_INFO()
{
    ResetHeaderRecord(*this);
}

void ResetHeaderRecord(ST_EML_HEADER_INFO& record)
{
    // A message without a usable Date header carries the time of its listing.
    record.date = CurrentLocalDateTime();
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

bool HasAllListFields(const ST_EML_HEADER_INFO& r)
{
    // A partly filled record fails both this test and HasNoListFields.
    return !r.from.empty() && !r.dateText.empty() && !r.subject.empty() && !r.to.empty() && !r.attachments.empty();
}

bool HasNoListFields(const ST_EML_HEADER_INFO& r)
{
    return r.from.empty() && r.dateText.empty() && r.subject.empty() && r.to.empty() && r.attachments.empty();
}

bool WaitWhilePaused(const std::atomic<int>& runState)
{
    for (;;) {
        // Loaded once per turn, so the pause test and the returned answer judge the same value.
        const int state = runState.load();
        if (state != kRunStatePause)
            return state == kRunStateRun;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}
