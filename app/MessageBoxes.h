#pragma once

#include <QString>

class QWidget;

// Message boxes, behind an interface tests answer.
class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // One OK button. `caption` empty means the product title.
    virtual void ShowNotice(QWidget* owner, const QString& text, const QString& caption = QString(),
                            bool withIcon = true) = 0;
    // Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* owner, const QString& text, const QString& caption, bool withIcon = true) = 0;
};

// The boxes in use: the real ones unless a test has put others in place.
IMessageBoxes& MessageBoxes();
void SetMessageBoxesForTesting(IMessageBoxes* boxes);  // null restores the real ones
