// zozadizuv-list: the command-line companion of the viewer. It prints what
// the viewer's reader, search and listing produce, for scripts and checks.

#include "folders/FolderScanner.h"
#include "base/LargeFileReader.h"
#include "folders/FolderEnumerator.h"
#include "folders/MessageFiles.h"
#include "folders/MessageSearch.h"
#include "mailread/AnsiCodePage.h"
#include "mailread/MessageHeaderReader.h"
#include "base/NativePath.h"
#include "base/RegularFileInput.h"
#include "tools/OutputFormat.h"
#include "base/Text.h"
#include "preview/rendering/BodyPage.h"
#include "preview/rendering/OpenedMessage.h"
#include "preview/rendering/PreviewFiles.h"
#include "preview/mailcomponent/HtmlText.h"
#include "preview/mailcomponent/MessageContent.h"
#include "preview/mailcomponent/MessageTextReader.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Goes to stdout for --help and to stderr after a usage error. The limit of 64 is spelled out
// here, in kMostJobs and in main's error message, so all three must change together.
const char kUsage[] =
    "Usage:\n"
    "  zozadizuv-list read   [--json] FILE...    the header record of each file, as the reader leaves it\n"
    "  zozadizuv-list list   [--json] [--jobs N] FOLDER  the rows the item list would show, in listing order\n"
    "  zozadizuv-list search [--json] ROOT       the message folders a search below ROOT finds, in order\n"
    "  zozadizuv-list count  [--json] FOLDER...  message files directly in each folder\n"
    "  zozadizuv-list attachments [--json] FILE...  the attachments the preview lists for each message\n"
    "  zozadizuv-list save   FILE FOLDER          writes the attachments of FILE into FOLDER\n"
    "  zozadizuv-list show   [--text] FILE        the body of FILE as the preview's page shows it\n"
    "  zozadizuv-list find   [--json] [--text] QUERY ROOT...\n"
    "                                            the messages in every message folder below each ROOT\n"
    "                                            that match QUERY\n"
    "  zozadizuv-list --help | --version\n"
    "Options of read and list:\n"
    "  --ansi CODEPAGE|auto   code page of header text without a character set (default 1252)\n"
    "Options of list:\n"
    "  --jobs N               files read at once, 1 to 64 (default: one per core, at most 8)\n";

// Follows kUsage for --help only. Column names, limits and exit statuses are repeated here by
// hand, so a change to the output, to kMostEnclosedDepth or to a returned status has to be made in
// this text as well.
const char kHelp[] =
    "\n"
    "Message files are files whose names end in .eml or .emlx, in any letter case.\n"
    "\n"
    "read    Reads each FILE with the viewer's header reader and prints the record\n"
    "        exactly as the reader leaves it: no subject is made up from the file\n"
    "        name. A file that cannot be opened is reported on stderr.\n"
    "list    Lists the message files directly in FOLDER (subfolders are not\n"
    "        entered) in the order the file system gives them, as the viewer's\n"
    "        item list shows them: a message without a subject gets its file's\n"
    "        base name, and a file that yields nothing to show is left out.\n"
    "        With --jobs N, N readers read whole files at once; the rows are\n"
    "        printed in the same order, byte for byte what --jobs 1 prints.\n"
    "search  Prints every folder at or below ROOT that directly holds a message\n"
    "        file, depth first, each folder before its subfolders. Links to\n"
    "        folders are followed, but no folder is entered twice.\n"
    "        Each folder it cannot open, and each message folder whose full path\n"
    "        is too long to open (deep trees are searched through folder\n"
    "        handles), is named on stderr with the reason, one line each; a last\n"
    "        line gives their number. The search goes on and exits 0.\n"
    "count   Prints the number of message files directly in each FOLDER.\n"
    "attachments  Lists what the viewer's preview lists as each message's\n"
    "        attachments: file path, name (cleaned as saving cleans it), size in\n"
    "        bytes after decoding, MIME type, where it comes from (part: a part\n"
    "        of the message; tnef: a file inside a winmail.dat part, which is\n"
    "        listed after its files; partial: a file Apple Mail keeps for an\n"
    "        N.partial.emlx in Attachments/N/ beside Messages/; enclosed: a part\n"
    "        of an attached message, listed after that message) and depth (how\n"
    "        many enclosing messages are between it and the file; attached\n"
    "        messages are opened up to 16 deep). With --json one object per\n"
    "        attachment with the keys filePath, name, size, mimeType, origin\n"
    "        and depth.\n"
    "save    Writes every attachment of FILE into FOLDER under its cleaned name\n"
    "        and prints each path written. Names from a message are never paths:\n"
    "        separators, NUL and control characters become _, leading dots go,\n"
    "        names are cut to 255 bytes keeping the extension, a part without a\n"
    "        name is saved as attachment-N with an extension from its type. An\n"
    "        existing file is never overwritten and a link is never followed: the\n"
    "        name gets \" (1)\", \" (2)\" ... instead. A file that cannot be\n"
    "        written is named on stderr with the reason and leaves nothing behind.\n"
    "show    Prints the body of FILE as the viewer's preview renders it: the\n"
    "        HTML of its page (a plain-text message made a page, as the preview\n"
    "        makes it), or with --text the plain text of that page, followed by a\n"
    "        line end; a message without a body prints an empty line. Images the\n"
    "        body shows from its own parts are referenced as message.eml.N.ext;\n"
    "        no file is written beside FILE.\n"
    "find    Lists every message folder the search below each ROOT finds and\n"
    "        prints the rows of the messages that match QUERY, each with its\n"
    "        folder as the last field. QUERY is what the viewer's filter takes:\n"
    "        words and \"quoted phrases\" that must all occur in From, To,\n"
    "        Subject, the attachment names or the file name, letter case and\n"
    "        accents ignored; a prefix from:, to:, subject:, file: or attachment:\n"
    "        limits a word to that field. With --text a word without a prefix may\n"
    "        also occur in the message's text (text parts, HTML as text), which\n"
    "        reads whole messages. Folders that cannot be read are named on\n"
    "        stderr and the search goes on. Exit status 0 when a message\n"
    "        matched, 1 when none did, 2 on a usage error.\n"
    "\n"
    "--ansi  A header line that is not valid UTF-8 is read in this code page, as\n"
    "        the viewer's setting \"Text without a character set\" does: a number\n"
    "        such as 1250..1258, 874, 932, 936, 949, 950 or 20866 (KOI8-R), or auto\n"
    "        for the first charset the message declares in its first MiB\n"
    "        (Windows-1252 when it declares none or only ASCII, Unicode or Latin-1).\n"
    "        Encoded words in a charset with no code page are read the same way.\n"
    "\n"
    "Output: tab-separated columns under a header line; with --json, one JSON\n"
    "value per line instead. read and list print objects with the keys filePath,\n"
    "from, subject, dateText, to, attachments, messageId, dateKnown and date\n"
    "(YYYY-MM-DDTHH:MM:SS local time when the Date header was read, else null);\n"
    "read adds cc, the Cc header's addresses cleaned and decoded as To's are;\n"
    "find prints the same objects with the key folder added; search prints one\n"
    "string per folder; count prints {\"folder\": ..., \"count\": n}.\n"
    "Strings are UTF-8; control characters and the bytes of file names that are\n"
    "not valid UTF-8 (shown as lone surrogates U+DC80..U+DCFF) are \\u escapes.\n"
    "In tab-separated output paths are printed as the file system's own bytes and\n"
    "other values in UTF-8, and in every field a backslash is written \\\\, a tab\n"
    "\\t, a line feed \\n and a carriage return \\r, so a file name or header can\n"
    "never split a row or a column. Paths in messages on stderr are escaped the\n"
    "same way.\n"
    "\n"
    "Exit status: 0 on success, 1 when a file or folder given could not be read\n"
    "(or, for save, an attachment could not be written),\n"
    "2 on a usage error. On a terminal, list and search show progress on stderr.\n";

// parseJobs takes at most two digits, so a limit above 99 would need its length check widened too.
constexpr int kMostJobs = 64;

// Filled by main in one pass over the arguments: the first argument that is no option becomes the
// command and the rest become operands in their order. main checks the number of operands before
// it calls a run function, which is why those index into them without looking.
struct Options {
    std::string command;
    bool json = false;
    // main refuses a --jobs value that parses to 0, so 0 here can only mean that the option was
    // not given.
    int jobs = 0;  // 0: the default, one reader per core
    bool text = false;
    std::vector<std::string> operands;
};

// Returns the exit status, so that main can report and leave in one statement.
int usageError(const char* message)
{
    std::fprintf(stderr, "zozadizuv-list: %s\n%s", message, kUsage);
    return 2;
}

// Sets the code page header text without a charset is read in: "auto" or a
// code page number (decimal digits) that the program can convert.
bool chooseAnsiCodePage(const std::string& value)
{
    // The choice is kept by AnsiCodePage, not in Options. main calls this while still reading
    // arguments, so it is set before a command reads its first file.
    if (value == "auto") {
        AnsiCodePage::setChoice(AnsiCodePage::kAutomatic);
        return true;
    }
    // Five digits hold every number up to 99999, so std::stoul cannot overflow. The digit check is
    // needed because std::stoul would accept leading blanks, a sign or trailing text.
    if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned codePage = static_cast<unsigned>(std::stoul(value));
    // kAutomatic is itself a number; typing that number is refused, so that automatic choice can
    // be asked for by the word auto alone.
    if (codePage == AnsiCodePage::kAutomatic || !AnsiCodePage::forCodePage(codePage))
        return false;
    AnsiCodePage::setChoice(codePage);
    return true;
}

// A number of readers from 1 to kMostJobs, in decimal digits; 0 when `value` is none.
int parseJobs(const std::string& value)
{
    // Refuses 064 for its length and -1 for its sign, while 08 passes and gives 8. An input of 0
    // or 00 passes as well and yields 0, which already means no valid number.
    if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int jobs = std::stoi(value);
    // 64 is returned as it is; 65 to 99 become 0.
    return jobs <= kMostJobs ? jobs : 0;
}

// Writes by length, so a NUL byte inside the text does not cut the line short.
void printLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// One line on stderr: the path escaped as in tab-separated output, so no name can split it.
void reportFailure(const std::u16string& path, const std::u16string& reason)
{
    std::fprintf(stderr, "zozadizuv-list: %s: %s\n", output::pathField(path).c_str(), text::toUtf8(reason).c_str());
}

// A counter on stderr, redrawn at most ten times a second, only on a terminal.
class ProgressLine {
public:
    // Keeps the pointer without copying the text, so `what` must outlive the object; the callers
    // in this tool pass string literals.
    explicit ProgressLine(const char* what) : m_what(what), m_enabled(isatty(STDERR_FILENO) != 0) {}
    // Leaves the terminal line empty, so that whatever is printed next does not start behind a
    // stale counter.
    ~ProgressLine() { clear(); }
    // Takes the counter off the line, before a message is written there.
    void clear()
    {
        // The carriage return goes to the start of the line and the escape sequence erases from
        // there to its end. Nothing is written when no counter stands there, which keeps a
        // redirected stderr free of control codes.
        if (m_shown)
            std::fputs("\r\033[K", stderr);
        m_shown = false;
    }
    void update(size_t count)
    {
        if (!m_enabled)
            return;
        const auto now = std::chrono::steady_clock::now();
        // The time limit holds only while a counter is on the line: the first update, and the
        // first after clear(), draw at once.
        if (m_shown && now - m_last < std::chrono::milliseconds(100))
            return;
        m_last = now;
        m_shown = true;
        // There is no line end, so the next update overwrites this text. A growing count never
        // gets shorter, so nothing of the old text is left behind it.
        std::fprintf(stderr, "\r%s: %zu", m_what, count);
    }

private:
    const char* m_what;
    bool m_enabled;
    bool m_shown = false;
    // Meaningful only while m_shown is true; update() tests that first.
    std::chrono::steady_clock::time_point m_last;
};

// Tries the folder by opening it, and reports a failure itself, so callers only have to choose
// their exit status.
bool folderReadable(const std::u16string& folder)
{
    FolderEnumerator entries(folder);
    if (entries.isOpen())
        return true;
    // errno must be read before any other call can change it, so nothing may be put between
    // opening the folder and this line.
    reportFailure(folder, formatSystemError(errno));
    return false;
}

int runRead(const Options& options)
{
    int status = 0;
    // One record serves all files. The check below relies on readMessageFile leaving filePath
    // empty for a file that fails, even when the file before it was read.
    MessageHeader header;
    for (const std::string& operand : options.operands) {
        const std::u16string path = pathFromNative(operand);
        readMessageFile(header, path);
        if (header.filePath.empty()) {
            // The header reader hands back no reason, so the file is opened once more just to get
            // the error text.
            LargeFileReader file;
            file.open(path);
            reportFailure(path, file.getErrorText());
            status = 1;
            // One bad file does not end the run: the others are still printed, and status 1 is
            // kept to the end.
            continue;
        }
        const ListRow row = output::rowFromHeader(header);
        if (!options.json) {
            printLine(output::recordText(row));
            continue;
        }
        std::string line = output::recordJson(row);
        line.pop_back();  // the closing brace, to add Cc, which the list's rows do not hold
        // Turns {"to":"x"} into {"to":"x","cc":"y"}. This needs recordJson to end in the closing
        // brace, with nothing behind it, and to hold at least one key before the comma.
        printLine(line + ",\"cc\":" + output::jsonString(header.cc) + "}");
    }
    return status;
}

// Takes both roles the scanner asks for, the row target and the listing window, and writes each
// row as it arrives instead of collecting them. The output order is therefore the order of the
// calls.
class PrintingList : public ListRowTarget, public ListingWindow {
public:
    explicit PrintingList(bool json) : m_json(json), m_progress("listed") {}
    void appendRow(const ListRow& row) override
    {
        printLine(m_json ? output::recordJson(row) : output::recordText(row));
    }
    void itemFound(ListRow& row) override
    {
        // Printing goes through appendRow, so both entry points write the same form; only rows
        // that come through here are counted.
        appendRow(row);
        m_progress.update(++m_found);
    }

private:
    bool m_json;
    ProgressLine m_progress;
    size_t m_found = 0;
};

int runList(const Options& options)
{
    const std::u16string folder = pathFromNative(options.operands[0]);
    // Tested before the header line is printed, so a folder that cannot be opened leaves stdout
    // empty.
    if (!folderReadable(folder))
        return 1;
    if (!options.json)
        printLine(output::recordHeaderLine());
    PrintingList list(options.json);
    FolderScanner scanner;
    // Without --jobs the scanner keeps its own default number of readers.
    if (options.jobs > 0)
        scanner.setReaderCount(options.jobs);
    // The same object is passed twice, once for each of its two interfaces.
    scanner.listFolderMessages(folder, &list, &list);
    return 0;
}

// Takes three roles in the folder search: found folders go to stdout, skipped ones to stderr with
// their reason, and status texts are dropped because the counter shows the progress.
class PrintingFolderList : public FolderListTarget, public StatusLine, public SkippedFolderSink {
public:
    explicit PrintingFolderList(bool json) : m_json(json), m_progress("folders found") {}
    int numberOfRows() const override { return 0; }  // the search remembers what it added
    // Matches numberOfRows: with no rows reported there is no cell that could hold a text.
    std::u16string firstCellText(int) const override { return std::u16string(); }
    void appendFolderRow(const std::u16string& path) override
    {
        printLine(m_json ? output::jsonString(path) : output::pathField(path));
        m_progress.update(++m_found);
    }
    void setStatusText(const std::u16string&) override {}
    void folderSkipped(const std::u16string& path, const std::u16string& reason) override
    {
        // The counter has to leave the line first, or the message would be written behind it. The
        // next folder found draws it again at once.
        m_progress.clear();
        reportFailure(path, reason);
        ++m_skipped;
    }
    // Meant to be called once, after the search has ended. It prints nothing when no folder was
    // skipped; otherwise the line reads, for example, "1 folder could not be read" or "3 folders
    // could not be read".
    void reportSkippedCount()
    {
        m_progress.clear();
        if (m_skipped != 0)
            std::fprintf(stderr, "zozadizuv-list: %zu %s could not be read\n", m_skipped,
                         m_skipped == 1 ? "folder" : "folders");
    }

private:
    bool m_json;
    ProgressLine m_progress;
    size_t m_found = 0;
    size_t m_skipped = 0;
};

int runSearch(const Options& options)
{
    const std::u16string root = pathFromNative(options.operands[0]);
    // Only an unreadable root makes the command fail. Folders skipped below it are named by the
    // list, and the status stays 0.
    if (!folderReadable(root))
        return 1;
    if (!options.json)
        printLine("folder");
    PrintingFolderList list(options.json);
    FolderScanner scanner;
    scanner.searchFolders(root, &list, &list, &list);
    list.reportSkippedCount();
    return 0;
}

// Writes each match as soon as the search reports it, with the folder as one more field than the
// list's rows have. Skipped folders go to stderr and have no part in the exit status.
class PrintingMatches : public MessageSearchTarget {
public:
    explicit PrintingMatches(bool json) : m_json(json), m_progress("messages read") {}
    void messageFound(const ListRow& row, const std::u16string& folder) override
    {
        // On a terminal stdout and stderr share the line, so the counter is taken off before the
        // row is printed.
        m_progress.clear();
        if (m_json) {
            std::string line = output::recordJson(row);
            line.pop_back();  // the closing brace, to add the folder
            printLine(line + ",\"folder\":" + output::jsonString(folder) + "}");
        } else {
            printLine(output::recordText(row) + "\t" + output::pathField(folder));
        }
    }
    // Counts the messages read, not the matches, so the counter also moves while nothing matches.
    void progress(size_t messagesRead, size_t, const std::u16string&) override { m_progress.update(messagesRead); }
    void folderSkipped(const std::u16string& folder, const std::u16string& reason) override
    {
        m_progress.clear();
        reportFailure(folder, reason);
    }

private:
    bool m_json;
    ProgressLine m_progress;
};

int runFind(const Options& options)
{
    // The query's bytes are read as arguments naming files are: UTF-8, any other byte kept apart.
    const MessageQuery query = MessageQuery::parse(pathFromNative(options.operands[0]));
    std::vector<std::u16string> roots;
    // Operand 0 is the query, so the roots start at 1; main has made sure that there is at least
    // one.
    for (size_t i = 1; i < options.operands.size(); ++i)
        roots.push_back(pathFromNative(options.operands[i]));
    // The added column has to stay last, where messageFound writes the folder.
    if (!options.json)
        printLine(output::recordHeaderLine() + "\tfolder");
    // Declared before the search, which is given its address, so that it is destroyed after it.
    MessageTextReader textReader;
    // A null reader stands for a search without message texts, the case when --text is not given.
    MessageSearch search(query, options.text ? &textReader : nullptr);
    PrintingMatches matches(options.json);
    search.run(roots, matches);
    // The status depends on matches alone: a run whose roots could not be read also ends with 1,
    // because nothing matched.
    return search.matchCount() > 0 ? 0 : 1;
}

int runCount(const Options& options)
{
    int status = 0;
    if (!options.json)
        printLine("folder\tcount");
    // countMessageFiles takes a control through which a run can be stopped; nothing here ever asks
    // this one to stop.
    const RunControl neverStopped;
    for (const std::string& operand : options.operands) {
        const std::u16string folder = pathFromNative(operand);
        // A folder that cannot be opened gets no row, so it cannot be mistaken for an empty one,
        // which prints 0.
        if (!folderReadable(folder)) {
            status = 1;
            continue;
        }
        const int count = countMessageFiles(folder, neverStopped);
        // The JSON string is made from the converted path, while the tab-separated form escapes
        // the operand's bytes as they were typed.
        if (options.json)
            printLine("{\"folder\":" + output::jsonString(folder) + ",\"count\":" + std::to_string(count) + "}");
        else
            printLine(output::escapeField(operand) + "\t" + std::to_string(count));
    }
    return status;
}

// Whether `path` opens as a message file (a regular file, opened without waiting);
// a file that does not is reported with the reason.
bool messageFileOpens(const std::u16string& path)
{
    // Opened only for the answer and closed again on return; the caller's own read opens the file
    // anew.
    RegularFileInput file;
    if (file.open(path, nullptr))
        return true;
    reportFailure(path, file.problem());
    return false;
}

// A message, or a message with the messages it encloses, holds more parts than are read.
const std::u16string kPartsCutText = u"more than 10,000 parts and enclosed messages; only the first 10,000 are read";

// Opens a message for its attachments; a file that cannot be read is reported.
bool openMessage(const std::string& operand, OpenedMessage& message, const std::string& tempFolder = {})
{
    const std::u16string path = pathFromNative(operand);
    // Tried before loading, so that a missing or forbidden file is reported with the file's own
    // problem instead of the general text below.
    if (!messageFileOpens(path))
        return false;
    std::u16string reason;
    if (!message.load(operand, tempFolder, operand, &reason)) {
        reportFailure(path, reason.empty() ? u"not a message that can be read" : reason);
        return false;
    }
    // A message cut at the limit still counts as opened: the notice goes to stderr, true is
    // returned, and the exit status is not affected.
    if (message.isPartsCut())
        reportFailure(path, kPartsCutText);
    return true;
}

// The order of the fields must match the header line that runAttachments prints. The JSON form
// needs UTF-16 strings, hence the conversions, while the tab-separated form escapes the entry's
// own bytes.
std::string attachmentLine(const std::string& filePath, const AttachmentEntry& entry, bool json)
{
    const std::u16string path = pathFromNative(filePath);
    const std::u16string name = pathFromNative(entry.name);
    const std::u16string type = pathFromNative(entry.mimeType);
    if (json) {
        return "{\"filePath\":" + output::jsonString(path) + ",\"name\":" + output::jsonString(name) +
               ",\"size\":" + std::to_string(entry.size) + ",\"mimeType\":" + output::jsonString(type) +
               ",\"origin\":\"" + entry.origin + "\",\"depth\":" + std::to_string(entry.depth) + "}";
    }
    return output::pathField(path) + "\t" + output::escapeField(entry.name) + "\t" + std::to_string(entry.size) +
           "\t" + output::escapeField(entry.mimeType) + "\t" + entry.origin + "\t" + std::to_string(entry.depth);
}

// Attached messages are opened this deep at most: each level reads a private copy of the one
// enclosing it, so a hostile nesting cannot make the work grow without end.
constexpr int kMostEnclosedDepth = 16;

// The entries listed for one file, enclosed messages' included: copies of copies nested deep
// would otherwise multiply without end.
struct AttachmentListing {
    // Shared by reference through all levels of the recursion, so the limit holds for the whole
    // file and not for each enclosed message.
    std::size_t listed = 0;
    // Set once an entry had to be left out; it does not make printAttachments return false.
    bool cut = false;
};

// Prints the attachments of `message` (`depth` messages deep in the file), each attached message
// followed by its own attachments, read from a private copy in `tempFolder`. False when an
// attached message could not be read (named on stderr); the listing goes on.
bool printAttachments(const std::string& filePath, OpenedMessage& message, int depth, const std::string& tempFolder,
                      bool json, AttachmentListing& listing)
{
    bool complete = true;
    for (std::size_t index = 0; index < message.attachments().size(); ++index) {
        // Checked before counting, so exactly kMaxParts entries can be printed and the next one
        // sets the flag. An outer level that still has entries left stops here too when its turn
        // comes.
        if (listing.listed >= MessageContent::kMaxParts) {
            listing.cut = true;
            break;
        }
        ++listing.listed;
        // A copy, so the depth and origin set below change the printed line and not the message.
        AttachmentEntry entry = message.attachments()[index];
        entry.depth = depth;
        // Inside an attached message a plain part is listed as enclosed; other origins stay as
        // they are, and at depth 0 nothing is renamed.
        if (depth > 0 && entry.origin == "part")
            entry.origin = "enclosed";
        printLine(attachmentLine(filePath, entry, json));
        // An attached message at depth 15 is opened and its files are listed at depth 16; one
        // found at depth 16 gets its own line but is not opened.
        if (!message.isEnclosedMessage(index) || depth >= kMostEnclosedDepth)
            continue;
        std::string copy;
        std::string reason;
        OpenedMessage enclosed;
        // The copy has to exist before it can be loaded, so the order of the two calls matters.
        // Only privateCopy fills in the reason; when loading fails it is empty and the general
        // text is used.
        if (!message.privateCopy(index, copy, reason) || !enclosed.load(copy, tempFolder)) {
            reportFailure(pathFromNative(filePath), pathFromNative(entry.name + ": " +
                                                                   (reason.empty() ? "not a message that can be read" : reason)));
            complete = false;
            continue;
        }
        // The call stands to the left of &&, so the enclosed message is still listed after an
        // earlier one has failed.
        complete = printAttachments(filePath, enclosed, depth + 1, tempFolder, json, listing) && complete;
    }
    // Comes after the loop because the enclosed messages are loaded from these copies. Leaving the
    // loop at the limit passes through here as well.
    message.removePrivateCopies();
    return complete;
}

int runAttachments(const Options& options)
{
    int status = 0;
    if (!options.json)
        printLine("filePath\tname\tsize\tmimeType\torigin\tdepth");
    const std::string tempFolder = pathToNative(getTempFolderPath());
    for (const std::string& operand : options.operands) {
        OpenedMessage message;
        AttachmentListing listing;
        // A message that did not open is not listed, since || stops at the first failure; both
        // failures give status 1, and the next file follows.
        if (!openMessage(operand, message, tempFolder) ||
            !printAttachments(operand, message, 0, tempFolder, options.json, listing))
            status = 1;
        // When the message itself was cut, openMessage has already printed this notice, so it is
        // added only if the limit was reached by counting enclosed messages.
        if (listing.cut && !message.isPartsCut())
            reportFailure(pathFromNative(operand), kPartsCutText);
    }
    return status;
}

int runSave(const Options& options)
{
    OpenedMessage message;
    // Both the message and the target folder are tried before anything is written; when both are
    // bad, the message is the one reported.
    if (!openMessage(options.operands[0], message) || !folderReadable(pathFromNative(options.operands[1])))
        return 1;
    int status = 0;
    for (std::size_t index = 0; index < message.attachments().size(); ++index) {
        // KeepBoth leaves a file that already has the name in place, so the path printed may
        // differ from the attachment's name and is taken from the result.
        const SavedFile saved = message.save(index, options.operands[1], std::string(), ExistingFile::KeepBoth);
        if (saved.saved) {
            printLine(output::pathField(pathFromNative(saved.path)));
        } else {
            reportFailure(pathFromNative(saved.path), pathFromNative(saved.reason));
            // The remaining attachments are still saved after one fails.
            status = 1;
        }
    }
    return status;
}

int runShow(const Options& options)
{
    const std::string& operand = options.operands[0];
    const std::u16string path = pathFromNative(operand);
    if (!messageFileOpens(path))
        return 1;
    // Unlike the attachment commands, this goes through readBodyPage and opens no OpenedMessage
    // here.
    const BodyPage page = readBodyPage(operand);
    if (!page.read) {
        reportFailure(path, pathFromNative(page.reason));
        return 1;
    }
    // The plain text is derived from the finished page, so both forms show the same body. An empty
    // body still prints the line end.
    printLine(options.text ? htmlToText(page.html) : page.html);
    return 0;
}

}  // namespace

// Reads the arguments from left to right, then checks that the options suit the command, then the
// number of operands, and calls one run function. Errors return at once, so --help works behind a
// command but not behind a bad option.
int main(int argc, char** argv)
{
    Options options;
    // Set by "--"; from then on even an argument with a leading dash is a command or operand, as
    // in: read -- -draft.eml
    bool endOfOptions = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!endOfOptions && (argument == "--help" || argument == "-h")) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (!endOfOptions && argument == "--version") {
            // The version is joined to the text by the compiler, so ZOZ_VERSION has to be defined
            // as a string literal.
            std::fputs("zozadizuv-list " ZOZ_VERSION "\n", stdout);
            return 0;
        }
        if (!endOfOptions && argument == "--ansi") {
            // The first test keeps argv[i + 1] from being read when --ansi is the last argument.
            if (i + 1 == argc || !chooseAnsiCodePage(argv[i + 1]))
                return usageError("--ansi needs a code page number this program can convert, or auto");
            // Steps over the value, which would otherwise be taken for the command or an operand.
            ++i;
            continue;
        }
        if (!endOfOptions && argument == "--jobs") {
            // A missing value becomes 0, just like a malformed one, so a single check covers both.
            options.jobs = i + 1 < argc ? parseJobs(argv[i + 1]) : 0;
            if (options.jobs == 0)
                return usageError("--jobs needs a number of readers from 1 to 64");
            ++i;
            continue;
        }
        // The order of this chain matters: "--" has to be tested before the general test for a
        // leading dash, which would call it unknown. A lone "-" is too short for that test and
        // counts as an ordinary argument.
        if (!endOfOptions && argument == "--json")
            options.json = true;
        else if (!endOfOptions && argument == "--text")
            options.text = true;
        else if (!endOfOptions && argument == "--")
            endOfOptions = true;
        else if (!endOfOptions && argument.size() > 1 && argument[0] == '-')
            return usageError(("unknown option " + argument).c_str());
        else if (options.command.empty())
            options.command = argument;
        else
            options.operands.push_back(argument);
    }
    if (options.command.empty())
        return usageError("no command given");
    // Can only be checked after the loop, because options may stand before the command they belong
    // to.
    if (options.jobs > 0 && options.command != "list")
        return usageError("--jobs is an option of list only");
    if (options.text && options.command != "find" && options.command != "show")
        return usageError("--text is an option of find and show");

    int status = 0;
    if (options.command == "read") {
        if (options.operands.empty())
            return usageError("read needs at least one FILE");
        status = runRead(options);
    } else if (options.command == "list" || options.command == "search") {
        if (options.operands.size() != 1)
            return usageError((options.command + " needs exactly one folder").c_str());
        status = options.command == "list" ? runList(options) : runSearch(options);
    } else if (options.command == "find") {
        if (options.operands.size() < 2)
            return usageError("find needs a QUERY and at least one ROOT");
        status = runFind(options);
    } else if (options.command == "count") {
        if (options.operands.empty())
            return usageError("count needs at least one FOLDER");
        status = runCount(options);
    } else if (options.command == "attachments") {
        if (options.operands.empty())
            return usageError("attachments needs at least one FILE");
        status = runAttachments(options);
    } else if (options.command == "show") {
        if (options.operands.size() != 1)
            return usageError("show needs exactly one FILE");
        status = runShow(options);
    } else if (options.command == "save") {
        if (options.operands.size() != 2)
            return usageError("save needs a FILE and a FOLDER");
        status = runSave(options);
    } else {
        return usageError(("unknown command " + options.command).c_str());
    }
    // Output may still sit in the buffer. Flushing it here lets a write error, such as a full
    // disk, turn into status 1 instead of passing unnoticed at exit.
    if (std::fflush(stdout) != 0)
        return 1;
    return status;
}
