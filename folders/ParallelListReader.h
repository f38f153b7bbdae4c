#pragma once

#include "base/RunControl.h"
#include "folders/ListRow.h"
#include "mailread/MessageHeader.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One reader per core, at most 8; at least 1.
int defaultReaderCount();

// Reads message files on several threads at once and hands their rows on in
// the order the files were given, so the result is what one reader gives. The
// files come from, and the rows go to, the thread that calls run(). Every
// reader follows the run control: while it is paused nothing is read or handed
// on, and once it is stopping no further row is handed on. The reader threads
// start with the first run and wait between runs until the object is
// destroyed, so that a search lists folder after folder without starting
// threads for each.
class ParallelListReader {
public:
    ParallelListReader(int readers, const RunControl& runControl);
    ~ParallelListReader();  // ends the reader threads
    ParallelListReader(const ParallelListReader&) = delete;
    ParallelListReader& operator=(const ParallelListReader&) = delete;

    // `nextPath` gives the next file (false: no more); `deliver` receives each
    // row that shows something. The calling thread reads too, so `readers`
    // counts it. False when no reader thread could be started, in which case
    // nothing was read. Returns once every file given is done with, so run()
    // may be called again.
    bool run(const std::function<bool(std::u16string&)>& nextPath, const std::function<void(ListRow&)>& deliver);

private:
    enum class SlotState { Free, Waiting, Reading, Done };
    struct Slot {
        std::u16string path;
        ListRow row;
        bool showsRow = false;
        SlotState state = SlotState::Free;
    };

    // True when reader threads run, started now or by an earlier run.
    bool startReaders();
    void stopReaders();
    void readerLoop();
    // Reads the oldest file no reader has taken; `lock` holds m_mutex and is held again on return.
    void readNextFile(std::unique_lock<std::mutex>& lock, MessageHeader& header);
    // Until the oldest file given is read: reads the files no reader has taken, else waits.
    void waitForOldest();
    // After a stop: waits for the files still given, whose rows are dropped, and frees their slots.
    void passOverRest();
    bool goOn() const { return m_runControl.waitWhilePaused(); }

    const int m_readerCount;
    const RunControl& m_runControl;
    MessageHeader m_callerHeader;  // for the files the calling thread reads
    std::vector<Slot> m_slots;  // a ring: files given but not yet handed on
    std::vector<std::thread> m_readers;
    std::mutex m_mutex;
    std::condition_variable m_workAdded;
    std::condition_variable m_slotDone;
    uint64_t m_given = 0;    // files put into the ring
    uint64_t m_claimed = 0;  // files a reader has taken
    uint64_t m_handed = 0;   // slots the caller has emptied (only the caller's thread writes it)
    bool m_ending = false;  // the object is being destroyed
};
