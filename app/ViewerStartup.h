#pragma once

// The viewer's whole run, from the display check to the end of the event
// loop; returns the process exit code. The shipped program's main calls it,
// and so does the scripted build the tests start.
int runViewer(int argc, char** argv);
