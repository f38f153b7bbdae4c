#pragma once

#include <QString>

class QWidget;

enum class TakenNameAnswer { Replace, KeepBoth, Cancel };

// The question when the name a file is saved under is taken in its folder: replace that
// file, or keep both and save under a numbered name ("name (1).ext"). `what` is what is
// being saved, as the sentence names it: "the attachment", "the PDF".
TakenNameAnswer askAboutTakenName(QWidget* owner, const QString& name, const QString& folder, const QString& what);
