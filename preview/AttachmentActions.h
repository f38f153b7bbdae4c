#pragma once

#include "preview/rendering/AttachmentEntry.h"
#include "preview/rendering/AttachmentFiles.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class OpenedMessage;
class QMimeData;
class QWidget;

// What the user can do with the attachments of the shown message: open one with the desktop's
// program, save one or all, copy them to the clipboard or drag them out. File work runs on a
// thread of its own, one job after the other, so the window never waits for it; what has to be
// asked or told comes back to the window's thread. Attachments are given by their index in the
// message's list. Copied attachments stay on the clipboard until something else is copied.
class AttachmentActions : public QObject {
    Q_OBJECT
public:
    explicit AttachmentActions(QWidget* owner);
    ~AttachmentActions() override;  // waits for the job in progress; the private copies go with the message

    // The message whose attachments are meant from now on; the previous one and its private
    // copies are removed on the job thread.
    void setMessage(std::shared_ptr<OpenedMessage> message);
    bool hasMessage() const { return m_message != nullptr; }

    // The folder Save As and Save All start in: the last one saved to (the home folder at first).
    void setSaveFolder(const QString& folder);
    QString saveFolder() const;
    // A folder just saved to (here, or by another saving command): Save As starts there from now
    // on, and saveFolderChanged says so, for the setting.
    void rememberFolder(const QString& folder);

    void open(int index);
    void saveAs(int index);
    void saveAll();
    void copy(const QList<int>& indexes);
    // The private copies of these attachments as file URLs, written now: a drag hands them over
    // when it starts. Empty (and the reason told) when one cannot be written.
    QList<QUrl> copiesForDrag(const QList<int>& indexes);

    // Runs the queued jobs and their answers to the end (for tests and for closing).
    void waitForJobs();

    // An enclosed message opened by open(): its private copy and its header texts.
    struct EnclosedMessage {
        QString path;
        QString subject, from, to, date;
    };

signals:
    void saveFolderChanged(const QString& folder);
    // open() was asked for an attachment that is a message: the pane shows it instead.
    void enclosedMessageOpened(const AttachmentActions::EnclosedMessage& message);

private:
    using NamedAttachments = std::vector<std::pair<int, std::string>>;  // attachment index, file name
    struct SavedAttachment {
        int index;
        std::string name;
        SavedFile saved;
    };
    using SavedFiles = std::vector<SavedAttachment>;
    struct EnclosedCopy {
        EnclosedMessage message;
        QString failure;
    };
    struct Copies {
        QList<QUrl> urls;
        QString failure;  // "" when every copy was written
    };

    // Runs `job` on the job thread and `done` with its result on this object's thread.
    template <typename Result>
    void runJob(std::function<Result(OpenedMessage&)> job, std::function<void(const Result&)> done);
    Copies writeCopies(OpenedMessage& message, const QList<int>& indexes) const;
    void openEnclosed(int index, const QString& name);
    void saveOne(int index, const QString& folder, const QString& name, ExistingFile existing);
    void onSaved(int index, const QString& folder, const QString& name, const SavedFile& saved);
    void onAllSaved(const QString& folder, const SavedFiles& results);
    void saveAgain(const QString& folder, const NamedAttachments& attachments, ExistingFile existing);
    // Every attachment with its listed name, those whose name an earlier one has numbered (" (1)").
    static NamedAttachments distinctNames(const std::vector<AttachmentEntry>& entries);
    // The files on the clipboard stay while it offers them, also once another message is shown.
    void keepForClipboard(std::shared_ptr<OpenedMessage> message, const QMimeData* offered);
    void onClipboardChanged();
    void release(std::shared_ptr<OpenedMessage> message);
    void tellFailures(const QString& heading, const QStringList& lines);
    QString attachmentName(int index) const;

    QWidget* m_owner;
    std::shared_ptr<OpenedMessage> m_message;
    std::shared_ptr<OpenedMessage> m_clipboardMessage;  // whose private copies the clipboard offers
    const QMimeData* m_clipboardData = nullptr;         // what it offers them in, while it does
    QString m_saveFolder;
    QThreadPool m_jobs;
    int m_pendingJobs = 0;
};
