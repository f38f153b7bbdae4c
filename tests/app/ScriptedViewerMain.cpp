// The viewer as the start-up tests run it in a process of its own: the same
// start-up as the shipped program, with the desktop scripted. Every message
// box, shell open and folder request is written to stderr as one line and
// answered at once (OK, No, nothing opened, no folder chosen).
#include "app/ViewerStartup.h"
#include "tests/support/gui/ScriptedDesktop.h"

int main(int argc, char** argv)
{
    ScriptedDesktop desktop;
    desktop.echoToStderr = true;
    desktop.openSucceeds = false;
    return runViewer(argc, argv);
}
