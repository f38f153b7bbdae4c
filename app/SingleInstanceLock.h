#pragma once

#include <QLockFile>
#include <QString>

// Marks the one running viewer of this user: a lock file named after the
// instance name in the user's runtime folder, held for the life of the
// process. A lock left by a process that no longer runs is taken over.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& name);

    // True when another live process holds the lock. A lock that cannot be made
    // for another reason (no folder, no permission) lets this process run.
    bool anotherInstanceRunning() const { return m_anotherInstance; }
    // The user's runtime folder (the temporary folder without one): the lock's, and the hand-over socket's.
    static QString lockFolder();

private:
    QLockFile m_lock;
    bool m_anotherInstance = false;
};
