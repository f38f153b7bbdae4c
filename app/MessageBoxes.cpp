/*
 * Shows notices and yes/no questions as modal Qt boxes, through one accessor that hands out either
 * the shared Qt implementation or a substitute set beforehand.
 */
#include "MessageBoxes.h"

#include "ProductInfo.h"

#include <QMessageBox>

namespace {

// Texts of boxes may carry file and folder names: they are shown as written, never as markup.
int Exec(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

class QtMessageBoxes : public IMessageBoxes {
public:
    void ShowNotice(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override
    {
        QMessageBox box(withIcon ? QMessageBox::Information : QMessageBox::NoIcon,
                        caption.isEmpty() ? GetProductTitle() : caption, text, QMessageBox::Ok, owner);
        Exec(box);
    }
    bool AskYesNo(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override
    {
        QMessageBox box(withIcon ? QMessageBox::Question : QMessageBox::NoIcon, caption, text,
                        QMessageBox::Yes | QMessageBox::No, owner);
        // Escape counts as No, the only button with a rejecting role, so dismissing the question
        // gives false.
        return Exec(box) == QMessageBox::Yes;
    }
};

IMessageBoxes* g_override = nullptr;

}  // namespace

IMessageBoxes& MessageBoxes()
{
    static QtMessageBoxes real;
    // The override is looked up on each call and not owned here, so it must outlive its use.
    return g_override ? *g_override : real;
}

void SetMessageBoxesForTesting(IMessageBoxes* boxes)
{
    g_override = boxes;
}
