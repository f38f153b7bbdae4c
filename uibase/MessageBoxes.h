#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Message boxes, behind an interface tests answer.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // One OK button. `caption` empty means the product title.
    virtual void showNotice(QWidget* owner, const QString& text, const QString& caption = QString(),
                            bool withIcon = true) = 0;
    // Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* owner, const QString& text, const QString& caption, bool withIcon = true) = 0;
    // A question with the given buttons, the last one the cancel button; the index of the
    // button chosen (closing the box chooses the last).
    virtual int askChoice(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons) = 0;
};

// The boxes in use: the real ones unless a test has put others in place.
MessageBoxes& messageBoxes();
void setMessageBoxesForTesting(MessageBoxes* boxes);  // null restores the real ones
