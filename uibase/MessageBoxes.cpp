/*
 * Builds modal message boxes and turns the clicked button into a bool or an index. Each method
 * sets up its own box on the stack and passes it to exec(), which applies the shared text format
 * and title bar before showing it. Callers reach the boxes through messageBoxes(), which returns
 * the override while one is set.
 */
#include "uibase/MessageBoxes.h"

#include "uibase/DialogFrame.h"
#include "uibase/ProductInfo.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Texts of boxes may carry file and folder names: they are shown as written, never as markup.
// A box has a close button only and is wide enough for its caption.
int exec(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlags(dialogWindowFlags());
    fitCaption(box);
    return box.exec();
}

class QtMessageBoxes : public MessageBoxes {
public:
    void showNotice(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override
    {
        QMessageBox box(withIcon ? QMessageBox::Information : QMessageBox::NoIcon,
                        caption.isEmpty() ? getProductTitle() : caption, text, QMessageBox::Ok, owner);
        exec(box);
    }
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override
    {
        QMessageBox box(withIcon ? QMessageBox::Question : QMessageBox::NoIcon, caption, text,
                        QMessageBox::Yes | QMessageBox::No, owner);
        // Escape and the close button count as No, so they give false too.
        return exec(box) == QMessageBox::Yes;
    }
    int askChoice(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons) override
    {
        QMessageBox box(QMessageBox::Question, caption.isEmpty() ? getProductTitle() : caption, text,
                        QMessageBox::NoButton, owner);
        QList<QAbstractButton*> added;
        for (int i = 0; i < buttons.size(); ++i) {
            // The single RejectRole button is the one that Escape and the close button trigger.
            const bool last = i + 1 == buttons.size();
            added.append(box.addButton(buttons[i], last ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
        }
        if (!added.isEmpty())
            box.setDefaultButton(qobject_cast<QPushButton*>(added.last()));
        exec(box);
        // With custom buttons the return value of exec() does not identify the choice, so it is
        // looked up by pointer.
        const int chosen = static_cast<int>(added.indexOf(box.clickedButton()));
        // A button not in the list falls back to the last index; an empty list gives -1.
        return chosen >= 0 ? chosen : static_cast<int>(buttons.size()) - 1;
    }
};

MessageBoxes* g_override = nullptr;

}  // namespace

MessageBoxes& messageBoxes()
{
    static QtMessageBoxes real;
    return g_override ? *g_override : real;
}

void setMessageBoxesForTesting(MessageBoxes* boxes)
{
    g_override = boxes;
}
