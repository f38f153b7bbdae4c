#pragma once

#include <QIcon>

// The pictures of the shell. The ribbon's fixed image numbers: 0 Add, 12 Help,
// 13 About, 14 Home Page, 17 Exit.
enum class ShellImage {
    Add,             // image 0: an e-mail document with a green plus
    Help,            // image 12: a question mark
    About,           // image 13: an information sign
    HomePage,        // image 14: a house
    Exit,            // image 17: a power symbol
    CloseFolders,    // a folder with a red cross
    FolderProperty,  // a property sheet
    Filter,          // a funnel over a list
    Search,          // a magnifier over a stack of folders
    Application,     // an envelope under a magnifier: window icon and application button
    ViewSource,      // a page with angle brackets
    Print,           // a printer
    ExportPdf,       // a page with a PDF band
};

QIcon shellIcon(ShellImage image);
