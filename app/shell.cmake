# The application shell (start-up, single instance, main frame, ribbon, looks)
# and the viewer executable with its user guide.
qt_add_resources(ZOZ_SHELL_RESOURCES ${CMAKE_SOURCE_DIR}/resources/app/shell.qrc)
add_library(zozapp STATIC
    AppIcons.cpp
    AppSettings.cpp
    CaptionBar.cpp
    CorvellApp.cpp
    MainFrame.cpp
    RibbonBar.cpp
    RibbonCategory.cpp
    RibbonPanel.cpp
    SingleInstanceLock.cpp
    StderrTestSeams.cpp
    SvgIconEngine.cpp
    VisualStyles.cpp
    ${ZOZ_SHELL_RESOURCES}
)
target_include_directories(zozapp PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zozapp PUBLIC zozuibase zozviews zozpreview zozmailcomponent foldersui Qt6::Widgets Qt6::Svg)

add_executable(zozadizuv main.cpp)
target_link_libraries(zozadizuv PRIVATE zozapp)
set_target_properties(zozadizuv PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The user guide, compiled beside the program where the Help command looks for it.
find_program(ZOZ_CHMCMD chmcmd)
if(NOT ZOZ_CHMCMD)
    message(FATAL_ERROR "chmcmd not found: it compiles the user guide TalvexZOZAdizuv.chm. "
                        "Install the Debian package fp-utils-3.2.2 (./run.sh installs deps/debian.txt).")
endif()
set(ZOZ_HELP_DIR ${CMAKE_SOURCE_DIR}/resources/help)
set(ZOZ_HELP_FILE ${CMAKE_BINARY_DIR}/bin/TalvexZOZAdizuv.chm)
file(GLOB ZOZ_HELP_SOURCES CONFIGURE_DEPENDS ${ZOZ_HELP_DIR}/*)
add_custom_command(
    OUTPUT ${ZOZ_HELP_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
    COMMAND ${CMAKE_COMMAND} -E remove -f ${ZOZ_HELP_FILE}
    COMMAND ${ZOZ_CHMCMD} --verbosity 0 ${ZOZ_HELP_DIR}/TalvexZOZAdizuv.hhp
    COMMAND test -s ${ZOZ_HELP_FILE}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    DEPENDS ${ZOZ_HELP_SOURCES}
    COMMENT "Compiling the user guide TalvexZOZAdizuv.chm"
    VERBATIM
)
add_custom_target(zozhelp ALL DEPENDS ${ZOZ_HELP_FILE})
add_dependencies(zozadizuv zozhelp)
