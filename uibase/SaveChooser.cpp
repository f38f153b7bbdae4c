/*
 * Opens the desktop's file and folder dialogs for saving, or defers to the override while one is
 * set. The override is only pointed to, never deleted here, so it must outlive its use.
 */
#include "uibase/SaveChooser.h"

#include <QFileDialog>

namespace {

class DesktopSaveChooser : public SaveChooser {
public:
    QString chooseSaveFile(QWidget* owner, const QString& title, const QString& suggestedPath,
                           const QString& filter) override
    {
        // The null argument means the filter the user picked is not reported back.
        return QFileDialog::getSaveFileName(owner, title, suggestedPath, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    QString chooseSaveFolder(QWidget* owner, const QString& title, const QString& startFolder) override
    {
        return QFileDialog::getExistingDirectory(owner, title, startFolder);
    }
};

SaveChooser* g_override = nullptr;

}  // namespace

SaveChooser& saveChooser()
{
    static DesktopSaveChooser real;
    return g_override ? *g_override : real;
}

void setSaveChooserForTesting(SaveChooser* chooser)
{
    g_override = chooser;
}
