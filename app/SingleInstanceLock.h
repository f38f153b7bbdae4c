#pragma once

#include <QLockFile>
#include <QString>

// Marks the one running viewer of this user: a lock file named after the
// instance name in the user's runtime folder, held for the life of the
// process. A lock left by a process that no longer runs is taken over.
class CSingleInstanceLock {
public:
    explicit CSingleInstanceLock(const QString& name);

    // True when another live process holds the lock. A lock that cannot be made
    // for another reason (no folder, no permission) lets this process run.
    bool AnotherInstanceRunning() const { return m_bAnotherInstance; }

private:
    static QString LockFolder();

    QLockFile m_lock;
    bool m_bAnotherInstance = false;
};
