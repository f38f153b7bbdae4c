#include "DispatchArguments.h"
#include "MailComponent.h"
#include "MailSessionInterface.h"
#include "PreviewComponentDriver.h"
#include "ProgIdRegistry.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using T = VariantType;

class MailComponentTest : public ::testing::Test {
protected:
    MailComponentTest() { RegisterMailComponent(m_registry); }

    std::shared_ptr<DispatchObject> NewSession()
    {
        std::shared_ptr<DispatchObject> session;
        DispatchError error;
        EXPECT_TRUE(m_registry.Create(u"Redemption.RDOSession", session, error));
        return session;
    }

    std::string Message(std::string_view name, std::string_view text) { return m_dir.Write(name, text); }

    TempDir m_dir;
    ProgIdRegistry m_registry;
};

TEST_F(MailComponentTest, SessionLogsOnToANewStoreFileAndOff)
{
    std::string storePath = m_dir.Join("VZOZAdizuv.Pst");
    auto session = NewSession();
    Variant value;
    DispatchError error;

    ASSERT_TRUE(session->Get(0x6002001D, value, error));
    EXPECT_EQ(value.AsString(), u"19.12.0");
    EXPECT_TRUE(session->Put(0x60020030, Variant(true), error));
    EXPECT_TRUE(session->Get(2, value, error));
    EXPECT_FALSE(value.AsBool());
    EXPECT_FALSE(session->Get(6, value, error));  // no stores before the logon

    ASSERT_TRUE(session->Call(0x6002001F, {U16(storePath), 2, u"Temp PST", u"", 0}, value, error));
    std::shared_ptr<DispatchObject> store = value.AsObject();
    ASSERT_TRUE(store);
    EXPECT_TRUE(std::filesystem::is_regular_file(storePath));
    for (DispId option : {0x6002002D, 0x60020029})
        EXPECT_TRUE(session->Put(option, Variant(true), error));
    EXPECT_TRUE(session->Put(0x6002002B, Variant(0), error));

    ASSERT_TRUE(session->Get(6, value, error));
    ASSERT_TRUE(value.AsObject()->Get(4, value, error));
    EXPECT_EQ(value.AsObject(), store);  // the default store is the one logged on to
    EXPECT_TRUE(session->Get(2, value, error));
    EXPECT_TRUE(value.AsBool());

    EXPECT_TRUE(session->Call(18, {}, value, error));
    EXPECT_TRUE(session->Get(2, value, error));
    EXPECT_FALSE(value.AsBool());
}

TEST_F(MailComponentTest, LogonKeepsAnExistingFileAndRefusesWhatCannotBeCreated)
{
    auto session = NewSession();
    Variant value;
    DispatchError error;
    std::string existing = m_dir.Write("kept.pst", "not ours");
    EXPECT_TRUE(session->Call(0x6002001F, {U16(existing), 2, u"Temp PST", u"", 0}, value, error));
    EXPECT_EQ(std::filesystem::file_size(existing), 8u);

    EXPECT_FALSE(session->Call(0x6002001F, {U16(m_dir.MakeDir("folder")), 2, u"Temp PST", u"", 0}, value, error));
    EXPECT_FALSE(session->Call(0x6002001F, {U16(m_dir.Join("missing/dir/x.pst")), 2, u"Temp PST", u"", 0}, value, error));
    EXPECT_EQ(error.code, DispatchCode::Exception);
    EXPECT_NE(error.description.find(u"Cannot create the store file"), std::u16string::npos);
    EXPECT_FALSE(value.AsObject());
}

// Every object answers only its own members; anything else is an error with a text.
TEST_F(MailComponentTest, UnknownMembersAndWrongArgumentsRaiseWithDescriptions)
{
    PreviewComponentDriver driver(m_dir.Join("store.pst"));
    ASSERT_TRUE(driver.IsReady());
    auto session = driver.Session();
    auto message = driver.NewMessage();
    ASSERT_TRUE(message);
    Variant value;
    DispatchError error;
    ASSERT_TRUE(message->Get(73, value, error));
    auto attachments = value.AsObject();
    ASSERT_TRUE(session->Get(6, value, error));
    auto stores = value.AsObject();

    struct Case {
        const char* what;
        std::shared_ptr<DispatchObject> object;
        DispId id;
        CallKind kind;
        std::vector<Variant> args;
        std::int32_t code;
    };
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
        {"import of a missing file", message, 71, CallKind::Method, {U16(m_dir.Join("none.eml")), 1030},
         DispatchCode::Exception},
        {"body put", message, 26, CallKind::Put, {u"<p>"}, DispatchCode::MemberNotFound},
        {"attachment index 0", attachments, 0, CallKind::Get, {0}, DispatchCode::Exception},
        {"attachment index past the count", attachments, 0, CallKind::Get, {1}, DispatchCode::Exception},
        {"attachment index as text", attachments, 0, CallKind::Get, {u"1"}, DispatchCode::TypeMismatch},
    };
    for (const Case& c : cases) {
        DispatchError caseError;
        Variant result;
        EXPECT_FALSE(c.object->Invoke(c.id, c.kind, c.args, result, caseError)) << c.what;
        EXPECT_EQ(caseError.code, c.code) << c.what;
        EXPECT_FALSE(caseError.description.empty()) << c.what;
        EXPECT_TRUE(result.IsEmpty()) << c.what;
    }
}

TEST_F(MailComponentTest, NewMessageIsEmptyAndImportFillsIt)
{
    PreviewComponentDriver driver(m_dir.Join("store.pst"));
    auto message = driver.NewMessage();
    ASSERT_TRUE(message);
    Variant value;
    DispatchError error;
    ASSERT_TRUE(message->Get(26, value, error));
    EXPECT_EQ(value.AsString(), u"");
    ASSERT_TRUE(message->Get(73, value, error));
    ASSERT_TRUE(value.AsObject()->Get(80, value, error));
    EXPECT_EQ(value.AsInt(), 0);

    std::string path = Message("a.eml",
                               "Subject: s\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                               "--b\r\nContent-Type: text/plain\r\n\r\nsee <http://x.test/a?b=1&c=2>.\r\n"
                               "--b\r\nContent-Type: application/octet-stream\r\n\r\nxx\r\n--b--\r\n");
    ASSERT_TRUE(message->Call(71, {U16(path), 1030}, value, error));
    ASSERT_TRUE(message->Get(26, value, error));
    EXPECT_NE(value.AsString().find(u"&lt;<a href=\"http://x.test/a?b=1&amp;c=2\">"), std::u16string::npos);
    ASSERT_TRUE(message->Get(73, value, error));
    auto attachments = value.AsObject();
    ASSERT_TRUE(attachments->Get(0, value, error, {1}));
    Variant name;
    ASSERT_TRUE(value.AsObject()->Get(103, name, error));
    EXPECT_EQ(name.AsString(), u"");  // a part without a name
    ASSERT_TRUE(value.AsObject()->Get(104, name, error));
    EXPECT_EQ(name.AsString(), u"");
}

// Paths keep the bytes of names that are not UTF-8, for the message and the store alike.
TEST_F(MailComponentTest, FileNamesThatAreNotUtf8AreOpened)
{
    PreviewComponentDriver driver(m_dir.Join("st\xF6re.pst"));
    ASSERT_TRUE(driver.IsReady());
    EXPECT_TRUE(std::filesystem::exists(m_dir.Join("st\xF6re.pst")));
    const auto preview = driver.Render(Message("caf\xE9.eml", "Subject: s\r\n\r\nhello\r\n"));
    EXPECT_TRUE(preview.imported);
    EXPECT_NE(preview.html.find(u"hello"), std::u16string::npos);
}

// What the preview keeps must work after the session and message references are gone.
TEST_F(MailComponentTest, AttachmentsOutliveTheirMessageAndSession)
{
    std::string path = Message("a.eml",
                               "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
                               "--b\nContent-Type: text/plain\n\nhi\n"
                               "--b\nContent-Type: application/pdf; name=\"r.pdf\"\n\nxx\n--b--\n");
    std::shared_ptr<DispatchObject> attachment;
    {
        PreviewComponentDriver driver(m_dir.Join("store.pst"));
        auto message = driver.NewMessage();
        Variant value;
        DispatchError error;
        ASSERT_TRUE(message->Call(71, {U16(path), 1030}, value, error));
        ASSERT_TRUE(message->Get(73, value, error));
        ASSERT_TRUE(value.AsObject()->Get(0, value, error, {1}));
        attachment = value.AsObject();
    }
    Variant name;
    DispatchError error;
    ASSERT_TRUE(attachment->Get(103, name, error));
    EXPECT_EQ(name.AsString(), u"r.pdf");
}

TEST_F(MailComponentTest, ScriptedComponentTakesThePlaceOfOurs)
{
    struct Refusing : DispatchObject {
        bool Invoke(DispId id, CallKind kind, const std::vector<Variant>&, Variant&, DispatchError& error) override
        {
            return FailUnknownMember(id, kind, error);
        }
    };
    m_registry.Register(mailsession::kProgId, [] { return std::make_shared<Refusing>(); });
    Variant value;
    DispatchError error;
    EXPECT_FALSE(NewSession()->Get(0x6002001D, value, error));

    m_registry.Remove(mailsession::kProgId);
    std::shared_ptr<DispatchObject> session;
    EXPECT_FALSE(m_registry.Create(mailsession::kProgId, session, error));
    EXPECT_EQ(error.code, DispatchCode::ClassNotRegistered);
}

}  // namespace
