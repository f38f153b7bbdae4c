/*
 * Hands the arguments to runViewer, whose result becomes the exit code.
 */
#include "app/ViewerStartup.h"

int main(int argc, char** argv)
{
    return runViewer(argc, argv);
}
