#pragma once

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

// The child widget of that object name, a test failure when there is none.
template <typename T = QLabel>
T* child(const QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
