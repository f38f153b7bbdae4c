/*
 * Puts the taken-name question to the user and maps the answer to an ExistingFile value.
 */
#include "preview/TakenNameQuestion.h"

#include "mailread/AttachmentFileName.h"
#include "uibase/MessageBoxes.h"

#include <QStringList>

ExistingFile askAboutTakenName(QWidget* owner, const QString& name, const QString& folder, const QString& what)
{
    const QString other = QString::fromStdString(numberedFileName(name.toStdString(), 1));
    // One arg() call fills all the places in a single pass, so a "%2" inside a file name stays as
    // it is.
    const int choice = messageBoxes().askChoice(
        owner,
        QStringLiteral("A file named \"%1\" already exists in\n%2\n\nReplace it, or keep both and save %3 under a "
                       "new name such as \"%4\"?")
            .arg(name, folder, what, other),
        QString(), {QStringLiteral("Replace"), QStringLiteral("Keep Both"), QStringLiteral("Cancel")});
    // An answer other than the first two buttons counts as Refuse.
    return choice == 0 ? ExistingFile::Replace : choice == 1 ? ExistingFile::KeepBoth : ExistingFile::Refuse;
}
