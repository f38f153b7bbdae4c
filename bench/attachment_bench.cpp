// Attachment benchmark: a message with one 30 MB attachment (base64) and one with 600 small
// attachments, written once into a scratch folder; times listing them (parse and decoded sizes,
// on the preview thread), saving the big one, writing its private copy (what Open and a drag
// do), saving all 600, and filling the pane's list with the 600 (on the window's thread).
//
// Usage: attachment_bench [DIR]   (default /tmp/zoz-attachment-bench; removed afterwards)

#include "preview/MessagePage.h"
#include "preview/rendering/OpenedMessage.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Makes an attachment body that decodes to `bytes` rounded down to a multiple of three, so no '='
// padding is needed: 2000 gives 666 groups of four, 2664 characters for 1998 bytes.
std::string base64Lines(std::size_t bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve(bytes * 4 / 3 + bytes / 38);
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes / 3 * 4; ++i) {
        // 7 shares no factor with 64, so each run of 64 characters uses the whole alphabet once,
        // and i / 64 shifts the next run by one.
        text += kAlphabet[(i * 7 + i / 64) % 64];
        if (++column == 76) {
            text += "\r\n";
            column = 0;
        }
    }
    // The closing line break lets the boundary that follows start on a line of its own.
    return text + "\r\n";
}

std::string writeMessage(const fs::path& path, int parts, std::size_t partBytes)
{
    std::ofstream out(path, std::ios::binary);
    out << "Subject: bench\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
           "--b\r\nContent-Type: text/plain\r\n\r\nfiles\r\n";
    // One body serves all the parts, so only their file names differ. Base64 text has no '-', so
    // the short boundary b cannot turn up inside it.
    const std::string body = base64Lines(partBytes);
    for (int i = 0; i < parts; ++i) {
        out << "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"file-"
            << i << ".bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
            << body;
    }
    out << "--b--\r\n";
    return path.string();
}

}  // namespace

int main(int argc, char** argv)
{
    // QApplication picks its platform plugin while it is constructed, so the variable has to be
    // set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path("/tmp/zoz-attachment-bench");
    // Deletes DIR with all it holds before the run too, so a folder given on the command line must
    // be one to lose.
    fs::remove_all(dir);
    fs::create_directories(dir / "private");
    fs::create_directories(dir / "out");
    const std::string big = writeMessage(dir / "big.eml", 1, std::size_t{30} << 20);
    const std::string many = writeMessage(dir / "many.eml", 600, 2000);

    Clock::time_point start = Clock::now();
    OpenedMessage bigMessage;
    bigMessage.load(big, (dir / "private").string());
    std::printf("30 MB attachment: listed (parse, decoded size)   %8.1f ms\n", millisecondsSince(start));
    start = Clock::now();
    const SavedFile saved = bigMessage.save(0, (dir / "out").string(), "", ExistingFile::KeepBoth);
    std::printf("30 MB attachment: Save As                        %8.1f ms (%s)\n", millisecondsSince(start),
                saved.saved ? "saved" : saved.reason.c_str());
    std::string copy;
    std::string reason;
    start = Clock::now();
    bigMessage.privateCopy(0, copy, reason);
    std::printf("30 MB attachment: private copy (Open, drag)      %8.1f ms\n", millisecondsSince(start));

    start = Clock::now();
    auto manyMessage = std::make_shared<OpenedMessage>();
    manyMessage->load(many, (dir / "private").string());
    std::printf("600 attachments: listed (parse, decoded sizes)   %8.1f ms\n", millisecondsSince(start));
    MessagePage page;
    page.resize(1000, 300);
    page.setHeader("bench", "a", "b", "d", {});
    // The clock restarts once the page is built, sized and has its header, so the figure is for
    // setAttachments alone.
    start = Clock::now();
    page.setAttachments(manyMessage);
    std::printf("600 attachments: pane list filled                %8.1f ms\n", millisecondsSince(start));
    start = Clock::now();
    // The saves go one after another on this thread, into the folder that the big message was
    // saved to.
    for (std::size_t i = 0; i < manyMessage->attachments().size(); ++i)
        manyMessage->save(i, (dir / "out").string(), "", ExistingFile::KeepBoth);
    std::printf("600 attachments: Save All                        %8.1f ms\n", millisecondsSince(start));
    // The page is told to give up its attachments before the reference held here goes; the scratch
    // folder is deleted last, after the private copies.
    page.setAttachments(nullptr);
    manyMessage.reset();
    bigMessage.removePrivateCopies();
    fs::remove_all(dir);
    return 0;
}
