/*
 * Polls a condition between short rounds of Qt event processing, so a test can wait for queued
 * work without blocking its delivery.
 */
#include "tests/folders/ui/UiTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

bool pumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}
