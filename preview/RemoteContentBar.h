#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The line above the message page that says how many remote items the page asked
// for and were blocked, with the button that loads them for this message only.
// Hidden while nothing was blocked.
class RemoteContentBar : public QFrame {
    Q_OBJECT
public:
    explicit RemoteContentBar(QWidget* parent = nullptr);

    void setBlockedCount(int count);
    QString text() const;

signals:
    void loadRequested();

private:
    QLabel* m_text;
    QPushButton* m_loadButton;
};
