#pragma once

#include <QString>

class QWidget;

// The desktop's choosers for where to save: a file name, or a folder to save into. Behind an
// interface tests answer.
class SaveChooser {
public:
    virtual ~SaveChooser() = default;
    // The chosen path, or an empty text when the user cancelled. The chooser does not ask
    // about an existing file: the caller does, so it can offer to keep both. `filter` names the
    // files offered ("PDF files (*.pdf)"); empty offers every file.
    virtual QString chooseSaveFile(QWidget* owner, const QString& title, const QString& suggestedPath,
                                   const QString& filter) = 0;
    virtual QString chooseSaveFolder(QWidget* owner, const QString& title, const QString& startFolder) = 0;
};

SaveChooser& saveChooser();
void setSaveChooserForTesting(SaveChooser* chooser);  // null restores the real one
