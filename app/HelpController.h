#pragma once

#include <QObject>

class MainWindow;

// The Help panel's commands: the About box, the user guide and the maker's web page.
class HelpController : public QObject {
    Q_OBJECT
public:
    explicit HelpController(MainWindow* window);

    void showAbout();
    // Beside the program in the build folder; under share/zozadizuv of the prefix once installed.
    void openHelpFile();
    void openHomePage();

private:
    MainWindow* m_window;
};
