#pragma once

#include <QDialog>
#include <QString>

class CSCItemList;

// "Item Progress": lists one folder's message files into the item list on a
// worker thread, counting what it finds; Cancel pauses and asks whether to stop.
class CDlgItemProgress : public QDialog {
    Q_OBJECT
public:
    explicit CDlgItemProgress(QWidget* parent = nullptr);
    ~CDlgItemProgress() override;

    QString m_strFolderPath;
    CSCItemList* m_pItemList = nullptr;

    int exec() override;
    // (the rest is the implementer's)
};
