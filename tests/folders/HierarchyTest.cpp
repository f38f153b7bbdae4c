// Default display hierarchies made from folder paths and the numbering of taken names.
#include "folders/FolderHierarchy.h"
#include "tests/support/TempDir.h"
#include "folders/TreeFolderIndex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

UsedNames names(const std::vector<std::u16string>& names)
{
    UsedNames used;
    for (const auto& name : names)
        used.append(name);
    return used;
}

// A name (a path or a base name), the names already taken, and the name expected.
struct NamingCase {
    std::u16string name;
    std::vector<std::u16string> used;
    std::u16string expected;
};

TEST(FolderHierarchy, DefaultNameNestsUnderTakenAncestors)
{
    const std::vector<NamingCase> cases = {
        {u"/home/ann/Mail/Inbox", {}, u"Inbox"},
        {u"/home/ann/Mail/Inbox", {u"Mail"}, u"Mail\\Inbox"},
        {u"/home/ann/Mail/Inbox", {u"mail"}, u"Mail\\Inbox"},  // ASCII letters without case
        {u"/home/ann/Mail/Inbox", {u"ann\\Mail", u"Mail"}, u"ann\\Mail\\Inbox"},  // the longest taken run
        {u"C:\\home\\ann\\Mail\\Inbox", {u"Mail"}, u"Mail\\Inbox"},  // "/" reads as "\"
        {u"D:\\Mail\\Inbox\\2019", {u"Inbox"}, u"Inbox\\2019"},
        {u"/x/\u00c9t\u00e9/Inbox", {u"\u00e9t\u00e9"}, u"Inbox"},  // other letters keep their case
        {u"/Inbox", {}, u"Inbox"},
        {u"Inbox", {}, u"Inbox"},
        {u"/", {}, u""},
        {u"C:\\", {}, u""},
    };
    for (const NamingCase& c : cases) {
        EXPECT_EQ(makeDefaultHierarchy(c.name, names(c.used)), c.expected) << U8(c.name);
    }
}

TEST(FolderHierarchy, UniqueNamesAreNumberedFromOne)
{
    const std::vector<NamingCase> cases = {
        {u"Sent", {}, u"Sent"},
        {u"\\Sent\\", {}, u"Sent"},
        {u"Sent", {u"SENT"}, u"Sent(1)"},
        {u"Sent", {u"Sent", u"sent(1)"}, u"Sent(2)"},
        {u"Sent", {u" Sent"}, u"Sent"},  // taken names are not trimmed
        {u"", {u""}, u"(1)"},
    };
    for (const NamingCase& c : cases) {
        UsedNames used = names(c.used);
        EXPECT_EQ(makeUniqueName(c.name, used), c.expected) << U8(c.name);
    }
}

// Taking the names one after another, as rows get them, numbers on without gaps.
TEST(FolderHierarchy, NamesTakenInTurnStayUnique)
{
    UsedNames used;
    std::vector<std::u16string> taken;
    for (const std::u16string path : {u"/a/Sent", u"/b/SENT", u"/c/Sent", u"/d/Sent(1)", u"/e/Sent"}) {
        taken.push_back(makeUniqueName(makeDefaultHierarchy(path, used), used));
        used.append(taken.back());
    }
    EXPECT_EQ(taken, (std::vector<std::u16string>{u"Sent", u"SENT(1)", u"Sent(2)", u"Sent(1)(1)", u"Sent(3)"}));
    used.clear();
    EXPECT_EQ(makeUniqueName(u"Sent", used), u"Sent");
}

TEST(TreeFolderIndex, FirstRecordMetDecides)
{
    FolderRecordList tree;
    tree.append(u"/x/Mail", u" Inbox ");
    tree.append(u"/x/Sent", u"Sent");
    tree.append(u"/x/Other", u"Other");
    const TreeFolderIndex index(tree);
    struct Case {
        std::u16string path;
        std::u16string hierarchy;
        TreeMatch expected;
    };
    const std::vector<Case> cases = {
        {u"/x/Mail", u"New", TreeMatch::Path},
        {u"/x/mail", u"New", TreeMatch::None},     // paths compare exactly
        {u" /x/Mail", u"New", TreeMatch::None},    // and untrimmed
        {u"/y", u"  INBOX\t", TreeMatch::Hierarchy},
        {u"/x/Other", u"inbox", TreeMatch::Hierarchy},  // the hierarchy's record comes first
        {u"/x/Mail", u"other", TreeMatch::Path},
        {u"/x/Sent", u"sent", TreeMatch::Path},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.findInTree(c.path, c.hierarchy), c.expected) << U8(c.path) << " " << U8(c.hierarchy);
}

}  // namespace
