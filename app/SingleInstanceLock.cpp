#include "app/SingleInstanceLock.h"

#include <QDir>
#include <QStandardPaths>

SingleInstanceLock::SingleInstanceLock(const QString& name)
    : m_lock(lockFolder() + QLatin1Char('/') + name + QLatin1String(".lock"))
{
    // Never stale by age, since the first instance may run for days; tryLock still takes over
    // the lock of an owner that no longer runs (its process id is gone or names another program).
    m_lock.setStaleLockTime(0);
    if (!m_lock.tryLock(0))
        m_anotherInstance = m_lock.error() == QLockFile::LockFailedError;
}

QString SingleInstanceLock::lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}
