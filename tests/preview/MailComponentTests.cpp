/*
 * These tests drive the mail component through numeric dispatch ids, as a caller that knows none
 * of its classes would. They start either from a session made by the fixture's registry or from
 * PreviewComponentDriver, which supplies a session and new messages. Other objects are then
 * reached step by step: from the session to its stores and the default store, or from a message to
 * its attachments and one attachment's names. Stores and messages are files in the fixture's
 * temporary directory.
 */
#include "preview/dispatch/DispatchArguments.h"
#include "preview/mailcomponent/MailComponent.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "tests/preview/PreviewComponentDriver.h"
#include "preview/dispatch/ProgIdRegistry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using T = VariantType;

// GoogleTest builds a new fixture for each test, so one test may replace or remove the registered
// component without touching the others.
class MailComponentTest : public ::testing::Test {
protected:
    MailComponentTest() { registerMailComponent(m_registry); }

    std::shared_ptr<DispatchObject> newSession()
    {
        std::shared_ptr<DispatchObject> session;
        DispatchError error;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do
        // not compile in a function that returns one.
        EXPECT_TRUE(m_registry.create(u"Redemption.RDOSession", session, error));
        return session;
    }

    std::string writeMessage(std::string_view name, std::string_view text) { return m_dir.write(name, text); }

    TempDir m_dir;
    ProgIdRegistry m_registry;
};

// Member 2 tells whether the session is logged on. It is read before the logon, after it and after
// the logoff, and must go false, true, false.
TEST_F(MailComponentTest, SessionLogsOnToANewStoreFileAndOff)
{
    std::string storePath = m_dir.join("VZOZAdizuv.Pst");
    auto session = newSession();
    Variant value;
    DispatchError error;

    ASSERT_TRUE(session->get(0x6002001D, value, error));
    EXPECT_EQ(value.asString(), u"19.12.0");
    // This option can be set before any logon, unlike the stores, which are refused until there is
    // one.
    EXPECT_TRUE(session->put(0x60020030, Variant(true), error));
    EXPECT_TRUE(session->get(2, value, error));
    EXPECT_FALSE(value.asBool());
    EXPECT_FALSE(session->get(6, value, error));  // no stores before the logon

    // The logon takes five arguments, of which the second is the store format. It returns the
    // store object, and the file must exist by the time the call returns.
    ASSERT_TRUE(session->call(0x6002001F, {U16(storePath), 2, u"Temp PST", u"", 0}, value, error));
    std::shared_ptr<DispatchObject> store = value.asObject();
    ASSERT_TRUE(store);
    EXPECT_TRUE(std::filesystem::is_regular_file(storePath));
    for (DispId option : {0x6002002D, 0x60020029})
        EXPECT_TRUE(session->put(option, Variant(true), error));
    // This option takes an integer, so it is given 0; a Boolean false would be refused as a type
    // mismatch.
    EXPECT_TRUE(session->put(0x6002002B, Variant(0), error));

    ASSERT_TRUE(session->get(6, value, error));
    ASSERT_TRUE(value.asObject()->get(4, value, error));
    // Compares pointers: the collection must hand out the very object that the logon returned, not
    // a second one for the same file.
    EXPECT_EQ(value.asObject(), store);  // the default store is the one logged on to
    EXPECT_TRUE(session->get(2, value, error));
    EXPECT_TRUE(value.asBool());

    EXPECT_TRUE(session->call(18, {}, value, error));
    EXPECT_TRUE(session->get(2, value, error));
    EXPECT_FALSE(value.asBool());
}

TEST_F(MailComponentTest, LogonKeepsAnExistingFileAndRefusesWhatCannotBeCreated)
{
    auto session = newSession();
    Variant value;
    DispatchError error;
    std::string existing = m_dir.write("kept.pst", "not ours");
    // The file holds the 8 bytes of "not ours", which is no store, yet the logon succeeds. The
    // unchanged size shows that nothing was truncated or appended.
    EXPECT_TRUE(session->call(0x6002001F, {U16(existing), 2, u"Temp PST", u"", 0}, value, error));
    EXPECT_EQ(std::filesystem::file_size(existing), 8u);

    EXPECT_FALSE(session->call(0x6002001F, {U16(m_dir.makeDir("folder")), 2, u"Temp PST", u"", 0}, value, error));
    // Missing parent directories are not created, so this path fails like the one that names a
    // directory. The error checks below see only this last call.
    EXPECT_FALSE(session->call(0x6002001F, {U16(m_dir.join("missing/dir/x.pst")), 2, u"Temp PST", u"", 0}, value, error));
    EXPECT_EQ(error.code, DispatchCode::Exception);
    EXPECT_NE(error.description.find(u"Cannot create the store file"), std::u16string::npos);
    // The first logon had put a store in this value, so it must have been cleared by the failures.
    EXPECT_FALSE(value.asObject());
}

// Every object answers only its own members; anything else is an error with a text.
TEST_F(MailComponentTest, UnknownMembersAndWrongArgumentsRaiseWithDescriptions)
{
    // The driver brings a session that is already logged on. The stores collection fetched below
    // would otherwise be refused.
    PreviewComponentDriver driver(m_dir.join("store.pst"));
    ASSERT_TRUE(driver.isReady());
    auto session = driver.session();
    auto message = driver.newMessage();
    ASSERT_TRUE(message);
    Variant value;
    DispatchError error;
    // A new message has no attachments, which is why index 1 is already past the count in the
    // table below.
    ASSERT_TRUE(message->get(73, value, error));
    auto attachments = value.asObject();
    ASSERT_TRUE(session->get(6, value, error));
    auto stores = value.asObject();

    struct Case {
        const char* what;
        std::shared_ptr<DispatchObject> object;
        DispId id;
        CallKind kind;
        std::vector<Variant> args;
        std::int32_t code;
    };
    // The codes separate three kinds of refusal. MemberNotFound covers a known id used with the
    // wrong kind as well as an unknown id. BadParamCount and TypeMismatch concern the shape of the
    // arguments. Exception means that the arguments had the right types but could not be carried
    // out, such as format 1031 or index 0 in a collection that counts from 1.
    const std::vector<Case> cases = {
        {"unknown session member", session, 0x60020099, CallKind::Get, {}, DispatchCode::MemberNotFound},
        {"version as a method", session, 0x6002001D, CallKind::Method, {}, DispatchCode::MemberNotFound},
        {"logon with too few arguments", session, 0x6002001F, CallKind::Method, {u"x.pst", 2}, DispatchCode::BadParamCount},
        {"logon with format as text", session, 0x6002001F, CallKind::Method, {u"x.pst", u"2", u"Temp PST", u"", 0},
         DispatchCode::TypeMismatch},
        {"Boolean option given an integer", session, 0x60020030, CallKind::Put, {1}, DispatchCode::TypeMismatch},
        {"integer option given a Boolean", session, 0x6002002B, CallKind::Put, {Variant(false)}, DispatchCode::TypeMismatch},
        {"store collection put", stores, 4, CallKind::Put, {1}, DispatchCode::MemberNotFound},
        {"import with format as text", message, 71, CallKind::Method, {u"a.eml", u"1030"}, DispatchCode::TypeMismatch},
        {"import in another format", message, 71, CallKind::Method, {u"a.eml", 1031}, DispatchCode::Exception},
        {"import of a missing file", message, 71, CallKind::Method, {U16(m_dir.join("none.eml")), 1030},
         DispatchCode::Exception},
        {"body put", message, 26, CallKind::Put, {u"<p>"}, DispatchCode::MemberNotFound},
        {"attachment index 0", attachments, 0, CallKind::Get, {0}, DispatchCode::Exception},
        {"attachment index past the count", attachments, 0, CallKind::Get, {1}, DispatchCode::Exception},
        {"attachment index as text", attachments, 0, CallKind::Get, {u"1"}, DispatchCode::TypeMismatch},
    };
    for (const Case& c : cases) {
        DispatchError caseError;
        Variant result;
        // Calls invoke directly, since the kind comes from the table. The objects themselves must
        // therefore leave the result empty, without help from the get, put and call wrappers.
        EXPECT_FALSE(c.object->invoke(c.id, c.kind, c.args, result, caseError)) << c.what;
        EXPECT_EQ(caseError.code, c.code) << c.what;
        EXPECT_FALSE(caseError.description.empty()) << c.what;
        EXPECT_TRUE(result.isEmpty()) << c.what;
    }
}

TEST_F(MailComponentTest, NewMessageIsEmptyAndImportFillsIt)
{
    PreviewComponentDriver driver(m_dir.join("store.pst"));
    auto message = driver.newMessage();
    ASSERT_TRUE(message);
    Variant value;
    DispatchError error;
    ASSERT_TRUE(message->get(26, value, error));
    EXPECT_EQ(value.asString(), u"");
    ASSERT_TRUE(message->get(73, value, error));
    ASSERT_TRUE(value.asObject()->get(80, value, error));
    EXPECT_EQ(value.asInt(), 0);

    std::string path = writeMessage("a.eml",
                               "Subject: s\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                               "--b\r\nContent-Type: text/plain\r\n\r\nsee <http://x.test/a?b=1&c=2>.\r\n"
                               "--b\r\nContent-Type: application/octet-stream\r\n\r\nxx\r\n--b--\r\n");
    ASSERT_TRUE(message->call(71, {U16(path), 1030}, value, error));
    ASSERT_TRUE(message->get(26, value, error));
    // Plain text becomes HTML: the bracket before the address is escaped, the address becomes a
    // link, and the & inside it is written as &amp;.
    EXPECT_NE(value.asString().find(u"&lt;<a href=\"http://x.test/a?b=1&amp;c=2\">"), std::u16string::npos);
    ASSERT_TRUE(message->get(73, value, error));
    auto attachments = value.asObject();
    // Member 0 picks an attachment by an index that counts from 1 and is passed as an argument of
    // the get.
    ASSERT_TRUE(attachments->get(0, value, error, {1}));
    Variant name;
    ASSERT_TRUE(value.asObject()->get(103, name, error));
    EXPECT_EQ(name.asString(), u"");  // a part without a name
    ASSERT_TRUE(value.asObject()->get(104, name, error));
    EXPECT_EQ(name.asString(), u"");
}

// Paths keep the bytes of names that are not UTF-8, for the message and the store alike.
TEST_F(MailComponentTest, FileNamesThatAreNotUtf8AreOpened)
{
    // A lone byte F6 is not valid UTF-8, so the path must survive the trip through UTF-16 and back
    // byte for byte. The character after such an escape must not be a hexadecimal digit, or C++
    // would read it as part of the escape.
    PreviewComponentDriver driver(m_dir.join("st\xF6re.pst"));
    ASSERT_TRUE(driver.isReady());
    EXPECT_TRUE(std::filesystem::exists(m_dir.join("st\xF6re.pst")));
    const auto preview = driver.render(writeMessage("caf\xE9.eml", "Subject: s\r\n\r\nhello\r\n"));
    EXPECT_TRUE(preview.imported);
    EXPECT_NE(preview.html.find(u"hello"), std::u16string::npos);
}

// What the preview keeps must work after the session and message references are gone.
TEST_F(MailComponentTest, AttachmentsOutliveTheirMessageAndSession)
{
    std::string path = writeMessage("a.eml",
                               "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
                               "--b\nContent-Type: text/plain\n\nhi\n"
                               "--b\nContent-Type: application/pdf; name=\"r.pdf\"\n\nxx\n--b--\n");
    // Declared outside the block so that it outlives the driver, the message and the Variant that
    // held the collection.
    std::shared_ptr<DispatchObject> attachment;
    {
        PreviewComponentDriver driver(m_dir.join("store.pst"));
        auto message = driver.newMessage();
        Variant value;
        DispatchError error;
        ASSERT_TRUE(message->call(71, {U16(path), 1030}, value, error));
        ASSERT_TRUE(message->get(73, value, error));
        ASSERT_TRUE(value.asObject()->get(0, value, error, {1}));
        attachment = value.asObject();
    }
    Variant name;
    DispatchError error;
    ASSERT_TRUE(attachment->get(103, name, error));
    EXPECT_EQ(name.asString(), u"r.pdf");
}

TEST_F(MailComponentTest, ScriptedComponentTakesThePlaceOfOurs)
{
    // Refuses every member. The version read below would succeed on the registered mail component,
    // so its failure shows that this object answered instead.
    struct Refusing : DispatchObject {
        bool invoke(DispId id, CallKind kind, const std::vector<Variant>&, Variant&, DispatchError& error) override
        {
            return failUnknownMember(id, kind, error);
        }
    };
    m_registry.registerFactory(mailsession::kProgId, [] { return std::make_shared<Refusing>(); });
    Variant value;
    DispatchError error;
    EXPECT_FALSE(newSession()->get(0x6002001D, value, error));

    // Removing the replacement does not bring the earlier registration back: the ProgID is unknown
    // from here on.
    m_registry.remove(mailsession::kProgId);
    std::shared_ptr<DispatchObject> session;
    EXPECT_FALSE(m_registry.create(mailsession::kProgId, session, error));
    EXPECT_EQ(error.code, DispatchCode::ClassNotRegistered);
}

}  // namespace
