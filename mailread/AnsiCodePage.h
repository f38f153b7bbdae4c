#pragma once

#include <array>
#include <string>
#include <string_view>

// The charset header text without a declared charset is read in: the stand-in
// for the system's ANSI code page. A line that is valid UTF-8 still reads as
// UTF-8; any other line is read in this code page. Which one applies is the
// setting "Text without a character set" (Windows-1252 unless set), made the
// current one of the thread that reads a file.
class AnsiCodePage {
public:
    // The setting's value for "take the charset the message declares".
    static constexpr unsigned kAutomatic = 0;
    static constexpr unsigned kWestern = 1252;

    struct Character {
        size_t bytes = 1;
        size_t units = 1;
    };

    static const AnsiCodePage& western();
    // Shared instances, made once per charset; nullptr when iconv cannot read
    // it or it does not keep ASCII as ASCII (header names are found in the bytes).
    static const AnsiCodePage* forCodePage(unsigned codePage);
    static const AnsiCodePage* forCharset(const std::string& charset);
    // The first usable charset a "charset=" in `firstBlock` names; Windows-1252 when none.
    static const AnsiCodePage& declaredIn(std::string_view firstBlock);

    // The process-wide setting: a code page number or kAutomatic.
    static void setChoice(unsigned codePage);
    static unsigned choice();
    // The code page the setting gives for a file that starts with `firstBlock`.
    static const AnsiCodePage& chosenFor(std::string_view firstBlock);

    // The code page of the calling thread; Windows-1252 until one is made current.
    static const AnsiCodePage& current();
    // Makes `codePage` the thread's current one and returns the one it replaces.
    static const AnsiCodePage* makeCurrent(const AnsiCodePage* codePage);

    // Appends the text of `bytes`, which start at a character's start.
    void append(std::u16string& out, std::string_view bytes) const;
    // The character at the start of `bytes` (not empty).
    Character characterAt(std::string_view bytes) const;
    // The iconv name of this code page, for text other parts of the program convert.
    const std::string& charsetName() const { return m_charset; }
    // Every byte is one character of one UTF-16 unit.
    bool hasSingleByteCharacters() const { return m_singleByte; }
    // Line by line: valid UTF-8 lines as UTF-8, others in this code page; the
    // text ends at the first zero byte.
    std::u16string toText(std::string_view bytes) const;

private:
    explicit AnsiCodePage(std::string charset);
    AnsiCodePage();

    bool keepsAscii() const;

    std::string m_charset;
    bool m_singleByte = true;
    std::array<char16_t, 256> m_table{};
};
