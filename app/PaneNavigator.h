#pragma once

#include <QObject>

class MainWindow;

// Moving between the window's panes from the keyboard: F6 and Tab step through folder tree,
// item list and preview; Space reads on through the preview and into the next message.
class PaneNavigator : public QObject {
    Q_OBJECT
public:
    explicit PaneNavigator(MainWindow* window);

    // The pane `step` places after the one with the focus (the list when none has it), skipping hidden panes.
    void focusPane(int step);
    // True when Tab (`next`) or Shift+Tab moved the focus between panes; false leaves it to the window.
    bool stepWithTab(bool next);
    // Space reads on: a page down through the preview, and at its end the next message. Shift+Space
    // pages back up and stays at the top. While the page is being made the key waits for it.
    void pagePreview(bool up);

private:
    MainWindow* m_window;
};
