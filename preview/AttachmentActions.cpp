/*
 * Turns opening, saving and copying attachments into jobs for a one-thread pool: runJob gives each
 * job its own reference to the message and queues the answer back to this object's thread, where
 * dialogs and the clipboard are used. Opening, copying and dragging share writeCopies, and
 * dragging calls it directly. A save starts with ExistingFile::Refuse; a taken name leads to a
 * question, whose answer may start the same save again with another ExistingFile value. The
 * message behind the clipboard's files is held apart from the shown one, so either can be replaced
 * alone.
 */
#include "preview/AttachmentActions.h"

#include "mailread/AttachmentFileName.h"
#include "mailread/MessageHeader.h"
#include "mailread/MessageHeaderReader.h"
#include "preview/TakenNameQuestion.h"
#include "preview/rendering/OpenedMessage.h"
#include "uibase/MessageBoxes.h"
#include "uibase/SaveChooser.h"
#include "uibase/ShellOpener.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

#include <unordered_set>

namespace {

// QFile's own encoding for file names is used both ways, here and in fromNative, so a path
// survives the trip through std::string.
std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString fromNative(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The added full stop also makes the result non-empty for an empty reason, so callers can take a
// non-empty failure text as the sign that something failed.
QString sentence(const std::string& reason)
{
    return QString::fromStdString(reason) + QLatin1Char('.');
}

// The file managers' own clipboard form, beside the plain list of URLs, so a paste there copies the files.
QMimeData* fileListData(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    QByteArray copied("copy");
    for (const QUrl& url : urls)
        copied += '\n' + url.toEncoded();
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    return data;
}

}  // namespace

AttachmentActions::AttachmentActions(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{
    m_jobs.setMaxThreadCount(1);  // one job at a time reads the message file
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &AttachmentActions::onClipboardChanged);
}

AttachmentActions::~AttachmentActions()
{
    // Jobs capture `this`, so they must end before the members go. Answers still queued by then
    // are dropped with the QObject and never run.
    m_jobs.waitForDone();
}

void AttachmentActions::setMessage(std::shared_ptr<OpenedMessage> message)
{
    // Jobs already queued keep their own reference, so they finish with the message they were
    // started for. A null message is allowed and leaves nothing shown.
    std::shared_ptr<OpenedMessage> previous = std::move(m_message);
    m_message = std::move(message);
    release(std::move(previous));
}

// When nothing else holds it (an enclosing message or the clipboard does), it goes with its
// private copies, on the job thread.
void AttachmentActions::release(std::shared_ptr<OpenedMessage> message)
{
    if (message)
        m_jobs.start([message]() mutable { message.reset(); });
}

void AttachmentActions::setSaveFolder(const QString& folder)
{
    m_saveFolder = folder;
}

QString AttachmentActions::saveFolder() const
{
    return m_saveFolder.isEmpty() ? QDir::homePath() : m_saveFolder;
}

// Result has to be named at the call, as in runJob<Copies>, because it cannot be deduced from a
// lambda passed for a std::function. Without a message neither `job` nor `done` runs.
template <typename Result>
void AttachmentActions::runJob(std::function<Result(OpenedMessage&)> job, std::function<void(const Result&)> done)
{
    if (!m_message)
        return;
    // Raised here and lowered in the queued answer, not in the job itself, so the count needs no
    // lock and also covers answers still waiting to run.
    ++m_pendingJobs;
    std::shared_ptr<OpenedMessage> message = m_message;
    m_jobs.start([this, message, job, done] {
        Result result = job(*message);
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result), done] {
                --m_pendingJobs;
                done(result);
            },
            Qt::QueuedConnection);
    });
}

void AttachmentActions::waitForJobs()
{
    // An answer can start another job: when a single save finds its name taken, the count goes
    // from 1 to 0 and, if the user chooses to go on, back to 1. Waiting for the pool once would
    // miss that second save, so both steps repeat until the count is 0.
    do {
        m_jobs.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    } while (m_pendingJobs > 0);
}

QString AttachmentActions::attachmentName(int index) const
{
    // An empty result stands for no message or an index outside the list; open and saveAs use it
    // as their check before they go on.
    if (!m_message || index < 0 || static_cast<std::size_t>(index) >= m_message->attachments().size())
        return QString();
    return QString::fromStdString(m_message->attachments()[static_cast<std::size_t>(index)].name);
}

// All or nothing: the first index that fails ends the loop and empties the URL list. With a
// non-empty index list, an empty failure therefore means one URL per index, in the same order,
// which is what lets callers use urls.first().
AttachmentActions::Copies AttachmentActions::writeCopies(OpenedMessage& message, const QList<int>& indexes) const
{
    Copies copies;
    for (int index : indexes) {
        std::string path;
        std::string reason;
        if (index < 0 || !message.privateCopy(static_cast<std::size_t>(index), path, reason)) {
            copies.failure = sentence(reason);
            copies.urls.clear();
            break;
        }
        copies.urls.append(QUrl::fromLocalFile(fromNative(path)));
    }
    return copies;
}

void AttachmentActions::open(int index)
{
    const QString name = attachmentName(index);
    if (name.isEmpty())
        return;
    // m_message needs no check of its own here, since a non-empty name is only returned while a
    // message is set.
    if (m_message->isEnclosedMessage(static_cast<std::size_t>(index))) {
        openEnclosed(index, name);
        return;
    }
    runJob<Copies>([this, index](OpenedMessage& message) { return writeCopies(message, {index}); },
                   [this, name](const Copies& copies) {
                       if (!copies.failure.isEmpty()) {
                           tellFailures(QStringLiteral("The attachment \"%1\" could not be opened.").arg(name),
                                        {copies.failure});
                       } else if (!shellOpener().openFile(copies.urls.first().toLocalFile())) {
                           tellFailures(QStringLiteral("No program could open the attachment \"%1\".").arg(name), {});
                       }
                   });
}

// The enclosed message is written as a private copy only, and its header read there.
void AttachmentActions::openEnclosed(int index, const QString& name)
{
    runJob<EnclosedCopy>(
        [this, index](OpenedMessage& message) {
            EnclosedCopy result;
            const Copies copies = writeCopies(message, {index});
            result.failure = copies.failure;
            if (!copies.failure.isEmpty())
                return result;
            // The file is read inside the job as well, so only finished header texts cross to the
            // window's thread.
            result.message.path = copies.urls.first().toLocalFile();
            MessageHeader header;
            readMessageFile(header, result.message.path.toStdU16String());
            result.message.subject = QString::fromStdU16String(header.subject);
            result.message.from = QString::fromStdU16String(header.from);
            result.message.to = QString::fromStdU16String(header.to);
            result.message.date = QString::fromStdU16String(header.dateText);
            return result;
        },
        [this, name](const EnclosedCopy& copy) {
            if (!copy.failure.isEmpty())
                tellFailures(QStringLiteral("The message \"%1\" could not be opened.").arg(name), {copy.failure});
            else
                emit enclosedMessageOpened(copy.message);
        });
}

void AttachmentActions::copy(const QList<int>& indexes)
{
    if (indexes.isEmpty())
        return;
    // The answer captures the message as it is now, the same one the job works on. Taking
    // m_message inside the answer could tie the clipboard's files to a message shown in the
    // meantime.
    runJob<Copies>([this, indexes](OpenedMessage& message) { return writeCopies(message, indexes); },
                   [this, message = m_message](const Copies& copies) {
                       if (!copies.failure.isEmpty()) {
                           tellFailures(QStringLiteral("The attachments could not be copied."), {copies.failure});
                           return;
                       }
                       QMimeData* offered = fileListData(copies.urls);
                       // The clipboard takes ownership of the data. If this call reports the
                       // change at once, m_clipboardData still names the previous offer, so
                       // onClipboardChanged lets the earlier message go; keepForClipboard then
                       // records the new one.
                       QApplication::clipboard()->setMimeData(offered);
                       keepForClipboard(message, offered);
                   });
}

void AttachmentActions::keepForClipboard(std::shared_ptr<OpenedMessage> message, const QMimeData* offered)
{
    // After the swap the parameter holds the message of the previous offer, or null on the first
    // copy, and that is the one released.
    std::swap(m_clipboardMessage, message);
    m_clipboardData = offered;
    release(std::move(message));
}

// Something else was copied (here or in another program): the copies the clipboard offered can go.
void AttachmentActions::onClipboardChanged()
{
    // The application's own copy raises the same signal, so the pointer tells the current offer
    // from a foreign one. It is only compared, never followed, as the clipboard owns the object.
    if (!m_clipboardData || QApplication::clipboard()->mimeData() == m_clipboardData)
        return;
    m_clipboardData = nullptr;
    release(std::move(m_clipboardMessage));
}

QList<QUrl> AttachmentActions::copiesForDrag(const QList<int>& indexes)
{
    if (!m_message || indexes.isEmpty())
        return {};
    const Copies copies = writeCopies(*m_message, indexes);
    if (!copies.failure.isEmpty())
        tellFailures(QStringLiteral("The attachments could not be dragged."), {copies.failure});
    return copies.urls;
}

void AttachmentActions::saveAs(int index)
{
    const QString name = attachmentName(index);
    if (name.isEmpty())
        return;
    const QString chosen = saveChooser().chooseSaveFile(m_owner, QStringLiteral("Save Attachment"),
                                                        QDir(saveFolder()).filePath(name), QString());
    if (chosen.isEmpty())
        return;
    const QFileInfo target(chosen);
    // Remembered as soon as it is chosen, whether or not the save then succeeds.
    rememberFolder(target.absolutePath());
    saveOne(index, target.absolutePath(), target.fileName(), ExistingFile::Refuse);
}

void AttachmentActions::saveOne(int index, const QString& folder, const QString& name, ExistingFile existing)
{
    const std::string nativeFolder = nativePath(folder);
    const std::string nativeName = nativePath(name);
    // The native strings go to the job, while the QString forms stay with the answer, which needs
    // them for the question and for a repeated save.
    runJob<SavedFile>(
        [index, nativeFolder, nativeName, existing](OpenedMessage& message) {
            return message.save(static_cast<std::size_t>(index), nativeFolder, nativeName, existing);
        },
        [this, index, folder, name](const SavedFile& saved) { onSaved(index, folder, name, saved); });
}

void AttachmentActions::onSaved(int index, const QString& folder, const QString& name, const SavedFile& saved)
{
    if (saved.saved)
        return;
    // A result that is neither saved nor marked as existing is a real failure and ends here; only
    // a taken name reaches the question below.
    if (!saved.exists) {
        tellFailures(QStringLiteral("The attachment could not be saved as\n%1").arg(fromNative(saved.path)),
                     {sentence(saved.reason)});
        return;
    }
    const ExistingFile answer = askAboutTakenName(m_owner, name, folder, QStringLiteral("the attachment"));
    if (answer != ExistingFile::Refuse)
        saveOne(index, folder, name, answer);
}

// Names that clash among the attachments themselves are numbered first, as the command-line
// tool numbers them; only files already in the folder are asked about.
void AttachmentActions::saveAll()
{
    if (!m_message || m_message->attachments().empty())
        return;
    const QString folder =
        saveChooser().chooseSaveFolder(m_owner, QStringLiteral("Save All Attachments"), saveFolder());
    if (folder.isEmpty())
        return;
    rememberFolder(folder);
    saveAgain(folder, distinctNames(m_message->attachments()), ExistingFile::Refuse);
}

// For the names "a", "a" and "a (1)", the first keeps "a". The second finds "a" given, tries "a
// (1)", which is listed for the third, and settles on "a (2)"; the third keeps "a (1)". Names are
// compared byte by byte, so "A" and "a" count as different.
AttachmentActions::NamedAttachments AttachmentActions::distinctNames(const std::vector<AttachmentEntry>& entries)
{
    std::unordered_set<std::string> listed;
    for (const AttachmentEntry& entry : entries)
        listed.insert(entry.name);
    std::unordered_set<std::string> given;
    NamedAttachments named;
    named.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string name = entries[i].name;
        // A numbered name that another attachment has as its own is left to that one.
        for (unsigned n = 1; given.count(name) > 0 || (n > 1 && listed.count(name) > 0); ++n)
            name = numberedFileName(entries[i].name, n);
        // Must come before the move on the next step, which empties `name`.
        given.insert(name);
        named.emplace_back(static_cast<int>(i), std::move(name));
    }
    return named;
}

void AttachmentActions::saveAgain(const QString& folder, const NamedAttachments& attachments, ExistingFile existing)
{
    const std::string nativeFolder = nativePath(folder);
    runJob<SavedFiles>(
        [attachments, nativeFolder, existing](OpenedMessage& message) {
            // The whole list is saved in one job, so its clashes and failures come back together
            // and lead to one notice and one question instead of one per file.
            SavedFiles results;
            for (const auto& [index, name] : attachments)
                results.push_back({index, name, message.save(static_cast<std::size_t>(index), nativeFolder, name, existing)});
            return results;
        },
        [this, folder](const SavedFiles& results) { onAllSaved(folder, results); });
}

void AttachmentActions::onAllSaved(const QString& folder, const SavedFiles& results)
{
    NamedAttachments taken;
    QStringList takenNames;
    QStringList failures;
    for (const SavedAttachment& result : results) {
        if (result.saved.exists) {
            taken.emplace_back(result.index, result.name);
            takenNames.append(QString::fromStdString(result.name));
        } else if (!result.saved.saved) {
            // Both values go into a single arg call, so a "%2" inside the path is not mistaken for
            // the second placeholder.
            failures.append(QStringLiteral("%1: %2").arg(fromNative(result.saved.path), sentence(result.saved.reason)));
        }
    }
    if (!failures.isEmpty())
        tellFailures(QStringLiteral("These attachments could not be saved:"), failures);
    if (taken.empty())
        return;
    const int choice = messageBoxes().askChoice(
        m_owner,
        QStringLiteral("These files already exist in\n%1\n\n%2\n\nReplace them, or keep both and save the "
                       "attachments under new names?")
            .arg(folder, takenNames.join(QLatin1Char('\n'))),
        QString(), {QStringLiteral("Replace"), QStringLiteral("Keep Both"), QStringLiteral("Skip")});
    if (choice == 1) {
        // Kept both: numbered from the attachment's own name, past the names given to the others.
        for (auto& [index, name] : taken)
            name = attachmentName(index).toStdString();
    }
    // Only the taken attachments go round again, so those already saved are not written twice. Any
    // answer other than the first two leaves the existing files as they are.
    if (choice == 0 || choice == 1)
        saveAgain(folder, taken, choice == 0 ? ExistingFile::Replace : ExistingFile::KeepBoth);
}

void AttachmentActions::rememberFolder(const QString& folder)
{
    // Compared with the stored value, not with saveFolder(), so choosing the home folder while
    // none is stored still counts as a change and is signalled.
    if (folder == m_saveFolder)
        return;
    m_saveFolder = folder;
    emit saveFolderChanged(folder);
}

void AttachmentActions::tellFailures(const QString& heading, const QStringList& lines)
{
    const QString text = lines.isEmpty() ? heading : heading + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
    messageBoxes().showNotice(m_owner, text, QString(), true);
}
