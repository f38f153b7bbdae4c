#pragma once

#include <QObject>

class MainWindow;
struct WindowLayout;

// The window's layout as the user leaves it: size and place (kept on a screen), the panes'
// docking, the list's columns, and the preview pane's share of the window, which the pane
// gets back when the window grows again.
class LayoutKeeper : public QObject {
    Q_OBJECT
public:
    explicit LayoutKeeper(MainWindow* window);

    // The share the first-start layout gives the preview pane.
    void setPreviewShare(double share) { m_previewShare = share; }
    // Parts that are missing or unreadable keep the first-start layout.
    void restore(const WindowLayout& layout);
    WindowLayout current() const;
    // The preview pane's size as the user left it, after a drag of a splitter or a docking.
    void notePreviewShare();
    // The window was resized: the preview pane gets back its share.
    void windowResized();

private:
    void keepOnScreen();
    bool isPreviewBeside() const;  // docked left or right of the list

    MainWindow* m_window;
    // The preview pane's share of the window's height (or width, docked left or
    // right) as the user left it; a window that grows back gives the pane its share.
    double m_previewShare = 0.0;
};
