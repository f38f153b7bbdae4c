#pragma once

// Command numbers of the frame (kept: they key the frame's actions); the style
// commands are in VisualStyles.h.
enum class CommandId : int {
    StyleMenu = 106,
    AddEmlFolders = 32771,
    About = 32776,
    HelpFile = 32777,
    HomePage = 32778,
    CloseFolders = 32790,
    FolderProperties = 32792,
    Filter = 32793,
    MainButton = 32910,
    ViewSource = 32920,
    Print = 32921,
    ExportPdf = 32922,
    ZoomIn = 32923,
    ZoomOut = 32924,
    ZoomReset = 32925,
    PreviousMessage = 32926,
    NextMessage = 32927,
    NextPane = 32928,
    PreviousPane = 32929,
    Search = 32930,
    ReopenFolders = 32931,
    HomePageOnClose = 32932,
    Exit = 57665,
};
