#include "folders/ParallelListReader.h"

#include <algorithm>
#include <system_error>

namespace {

constexpr int kMostReaders = 8;
// Files given ahead per reader: enough that the other readers keep reading for
// some milliseconds while the caller, which refills the ring, is not running (the
// viewer's window thread takes its turn on a core), few enough that the rows
// held stay small (a few hundred KB for usual messages).
constexpr int kSlotsPerReader = 128;

}  // namespace

int defaultReaderCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores), 1, kMostReaders);
}

ParallelListReader::ParallelListReader(int readers, const RunControl& runControl)
    : m_readerCount(std::max(readers, 1))
    , m_runControl(runControl)
    , m_slots(static_cast<size_t>(m_readerCount) * kSlotsPerReader)
{
    m_callerHeader.runControl = &m_runControl;
}

ParallelListReader::~ParallelListReader()
{
    stopReaders();
}

bool ParallelListReader::startReaders()
{
    if (!m_readers.empty())
        return true;
    // The calling thread is one of the readers.
    for (int i = 1; i < m_readerCount; ++i) {
        try {
            m_readers.emplace_back(&ParallelListReader::readerLoop, this);
        } catch (const std::system_error&) {
            break;  // the system gives no more threads: read with those there are
        }
    }
    return !m_readers.empty();
}

void ParallelListReader::readNextFile(std::unique_lock<std::mutex>& lock, MessageHeader& header)
{
    Slot& slot = m_slots[m_claimed++ % m_slots.size()];
    slot.state = SlotState::Reading;
    lock.unlock();
    // Once stopping, the files still waiting are passed over unread.
    slot.showsRow = goOn() && readListRow(header, slot.path, slot.row);
    lock.lock();
    slot.state = SlotState::Done;
}

void ParallelListReader::stopReaders()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_workAdded.notify_all();
    for (std::thread& reader : m_readers)
        reader.join();
    m_readers.clear();
}

void ParallelListReader::readerLoop()
{
    MessageHeader header;
    header.runControl = &m_runControl;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workAdded.wait(lock, [this] { return m_claimed < m_given || m_ending; });
        if (m_claimed == m_given)
            return;  // ending, and every file given is taken
        readNextFile(lock, header);
        m_slotDone.notify_one();
    }
}

// Rather than wait, the caller reads the files no reader has taken yet.
void ParallelListReader::waitForOldest()
{
    std::unique_lock lock(m_mutex);
    const Slot& oldest = m_slots[m_handed % m_slots.size()];
    while (oldest.state != SlotState::Done) {
        if (m_claimed < m_given)
            readNextFile(lock, m_callerHeader);
        else
            m_slotDone.wait(lock);
    }
}

bool ParallelListReader::run(const std::function<bool(std::u16string&)>& nextPath,
                             const std::function<void(ListRow&)>& deliver)
{
    if (!startReaders())
        return false;
    bool moreFiles = true;
    bool handingOn = true;
    while (handingOn) {
        // Keep the ring full, so that every reader has a file to read.
        while (moreFiles && m_given - m_handed < m_slots.size()) {
            Slot& slot = m_slots[m_given % m_slots.size()];
            if (!goOn() || !nextPath(slot.path)) {
                moreFiles = false;
                break;
            }
            {
                const std::lock_guard lock(m_mutex);
                slot.state = SlotState::Waiting;
                ++m_given;
            }
            m_workAdded.notify_one();
        }
        if (m_handed == m_given)
            break;
        // The slots from m_handed on belong to the readers until they are done;
        // a done slot is the caller's again, and only the caller refills it.
        waitForOldest();
        Slot& oldest = m_slots[m_handed % m_slots.size()];
        if (oldest.showsRow) {
            // A stop drops the row it interrupted and every row after it.
            handingOn = goOn();
            if (handingOn)
                deliver(oldest.row);
        }
        oldest.state = SlotState::Free;
        ++m_handed;
    }
    passOverRest();
    return true;
}

// Readers may still hold slots of the stopped run; the next run reuses them.
void ParallelListReader::passOverRest()
{
    while (m_handed < m_given) {
        waitForOldest();
        m_slots[m_handed % m_slots.size()].state = SlotState::Free;
        ++m_handed;
    }
}
