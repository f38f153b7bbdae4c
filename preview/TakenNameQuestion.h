#pragma once

#include "preview/rendering/AttachmentFiles.h"

#include <QString>

class QWidget;

// The question when the name a file is saved under is taken in its folder: replace that
// file, or keep both and save under a numbered name ("name (1).ext"). `what` is what is
// being saved, as the sentence names it: "the attachment", "the PDF". The answer is how to
// write the file: ExistingFile::Replace or KeepBoth, or Refuse when the user cancels.
ExistingFile askAboutTakenName(QWidget* owner, const QString& name, const QString& folder, const QString& what);
