#pragma once

// Command numbers of the frame; the style commands are in VisualStyles.h.
enum CommandId : int {
    ID_STYLE_MENU = 106,
    ID_ADD_EML_FOLDERS = 32771,
    ID_ABOUT = 32776,
    ID_HELP_FILE = 32777,
    ID_HOME_PAGE = 32778,
    ID_CLOSE_FOLDERS = 32790,
    ID_FOLDER_PROPERTY = 32792,
    ID_MAIN_BUTTON = 32910,
    ID_APP_EXIT = 57665,
};
