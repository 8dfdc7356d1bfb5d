#include "platform/MailComposer.h"
#include "platform/AlertPresenter.h"
#include "platform/KeyringPassword.h"
#include "platform/MailMessage.h"
#include "platform/SmtpSender.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tonara::test {
namespace {

const QByteArray kCsv = "Date, Time, Systolic, Diastolic, Pulse, PAD, TRIV, Manual\n"
                        "05/03/2013,09:05:07,128,84,70,N,Y,N\n"
                        ".leading dot line\n";

// A port on 127.0.0.1 that was free a moment ago and has no listener now.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

struct Parsed {
    QString type, subject, firstBodyLine, fileName, attachmentType;
    QByteArray attachment;
};

Parsed parse(const QString &eml)
{
    QProcess p;
    p.start(QStringLiteral(TONARA_PYTHON), {QStringLiteral(TONARA_MAIL_TEST_DIR "/parse_eml.py"), eml});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    EXPECT_GE(lines.size(), 6) << p.readAllStandardError().toStdString();
    if (lines.size() < 6)
        return {};
    return {QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1]), QString::fromUtf8(lines[2]),
            QString::fromUtf8(lines[3]), QString::fromUtf8(lines[4]), QByteArray::fromHex(lines[5])};
}

// The SMTP sink (aiosmtpd) on 127.0.0.1, writing each message into a folder;
// with a login "user:password" it accepts only that one.
class SmtpSink {
public:
    ~SmtpSink()
    {
        server_.closeWriteChannel();
        server_.waitForFinished(30000);
    }
    // The port it listens on, 0 when it could not start (why() says why).
    int start(const QString &inbox, const QString &login = {})
    {
        QStringList args{QStringLiteral(TONARA_MAIL_TEST_DIR "/smtp_sink.py"), inbox};
        if (!login.isEmpty())
            args << login;
        server_.start(QStringLiteral(TONARA_PYTHON), args);
        if (!server_.waitForStarted(30000))
            return 0;
        const bool ready = QTest::qWaitFor(
            [&] { return server_.canReadLine() || server_.state() != QProcess::Running; }, 30000);
        return ready && server_.canReadLine() ? server_.readLine().trimmed().toInt() : 0;
    }
    std::string why()
    {
        return server_.errorString().toStdString() + " " + server_.readAllStandardError().toStdString();
    }

private:
    QProcess server_;
};

class Composer : public ::testing::Test {
protected:
    Composer()
    {
        host.resize(320, 460);
        alerts.setHost(&host);
        alerts.setAnimationsEnabled(false);
        composer = new MailComposer({docs.path(), &alerts}, &host);
        composer->setSubject(QStringLiteral("Mother 's blood pressure history"));
        composer->setToRecipients({QStringLiteral("doctor@example.org")});
        composer->setMessageBody(
            QStringLiteral("Attached in the email is Mother 's blood pressure history from "
                           "Date 05/03/2013 to 05/03/2013"));
        composer->addAttachmentData(kCsv, QStringLiteral("text/csv"), QStringLiteral("data.csv"));
        host.show();
        composer->present();
    }
    ~Composer() override { qunsetenv("TONARA_SMTP_URL"); }

    QTemporaryDir docs;
    QWidget host;
    AlertPresenter alerts;
    MailComposer *composer = nullptr;
};

TEST_F(Composer, SendsTheMessageAndItsAttachmentToARealServer)
{
    QTemporaryDir inbox;
    SmtpSink server;
    const int port = server.start(inbox.path());
    ASSERT_GT(port, 0) << server.why();
    qputenv("TONARA_SMTP_URL", QStringLiteral("smtp://127.0.0.1:%1").arg(port).toUtf8());

    QSignalSpy done(composer, &MailComposer::didFinish);
    QTest::mouseClick(composer->findChild<QPushButton *>("composer_send"), Qt::LeftButton);
    EXPECT_TRUE(composer->isSending());
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
    EXPECT_EQ(done.at(0).at(0).toInt(), MailComposer::Sent) << done.at(0).at(1).toString().toStdString();

    const QString received = inbox.filePath(QStringLiteral("msg-1.eml"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(received), 30000);
    const Parsed m = parse(received);
    EXPECT_EQ(m.type, "multipart/mixed");
    EXPECT_EQ(m.subject, "Mother 's blood pressure history");
    EXPECT_EQ(m.fileName, "data.csv");
    EXPECT_EQ(m.attachmentType, "text/csv");
    EXPECT_EQ(m.attachment, kCsv);
    QFile rcpt(received + QStringLiteral(".rcpt"));
    ASSERT_TRUE(rcpt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rcpt.readAll().contains("doctor@example.org"));
}

TEST_F(Composer, ARefusedConnectionFailsWithTheReasonInWords)
{
    const int port = closedPort();
    ASSERT_GT(port, 0);
    qputenv("TONARA_SMTP_URL", QStringLiteral("smtp://user:secret@127.0.0.1:%1").arg(port).toUtf8());
    QSignalSpy done(composer, &MailComposer::didFinish);
    composer->send();
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
    EXPECT_EQ(done.at(0).at(0).toInt(), MailComposer::Failed);
    EXPECT_EQ(done.at(0).at(1).toString(), "Could not connect to server 127.0.0.1: connection refused");
}

TEST_F(Composer, SaveWritesADraftThatParsesBackAndCancelEndsWithNothing)
{
    QSignalSpy done(composer, &MailComposer::didFinish);
    QTest::mouseClick(composer->findChild<QPushButton *>("composer_save"), Qt::LeftButton);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toInt(), MailComposer::Saved);
    const QString draft = composer->lastDraft();
    EXPECT_TRUE(draft.startsWith(QDir(docs.path()).filePath(QStringLiteral("Drafts/"))));
    EXPECT_EQ(alerts.currentTitle(), "Draft saved");
    EXPECT_TRUE(alerts.currentMessage().contains(QDir::toNativeSeparators(draft)));
    const Parsed m = parse(draft);
    EXPECT_EQ(m.attachment, kCsv);
    EXPECT_EQ(m.fileName, "data.csv");
    EXPECT_TRUE(m.firstBodyLine.startsWith("Attached in the email is Mother"));

    MailComposer other({docs.path(), &alerts}, &host);
    QSignalSpy cancelled(&other, &MailComposer::didFinish);
    other.cancel();
    ASSERT_EQ(cancelled.count(), 1);
    EXPECT_EQ(cancelled.at(0).at(0).toInt(), MailComposer::Cancelled);
}

TEST_F(Composer, WithoutAnAccountTheAccountPanelAsksAndRemembersItWithoutThePassword)
{
    composer->send();
    QWidget *panel = composer->findChild<QWidget *>("account_panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    composer->findChild<QLineEdit *>("account_url")->setText(QStringLiteral("smtps://smtp.example.org:465"));
    composer->findChild<QLineEdit *>("account_sender")->setText(QStringLiteral("me@example.org"));
    composer->findChild<QLineEdit *>("account_user")->setText(QStringLiteral("me"));
    composer->hideAccountPanel();
    MailComposer again({docs.path(), &alerts}, &host);
    EXPECT_EQ(again.account().url, "smtps://smtp.example.org:465");
    EXPECT_EQ(again.account().sender, "me@example.org");
    QFile ini(QDir(docs.path()).filePath(QStringLiteral("mail-account.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().toLower().contains("password"));
}

TEST(ComposerWithoutKeyring, AsksForThePasswordAndAWrongLoginFailsWithTheServersWords)
{
    // No session bus, so no keyring, as on a CI machine.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tonara-test-bus");
    QTemporaryDir inbox;
    SmtpSink server;
    const int port = server.start(inbox.path(), QStringLiteral("me:right"));
    ASSERT_GT(port, 0) << server.why();

    QTemporaryDir docs;
    QWidget host;
    host.resize(320, 460);
    AlertPresenter alerts;
    alerts.setHost(&host);
    alerts.setAnimationsEnabled(false);
    MailComposer composer({docs.path(), &alerts}, &host);
    composer.setToRecipients({QStringLiteral("doctor@example.org")});
    composer.addAttachmentData(kCsv, QStringLiteral("text/csv"), QStringLiteral("data.csv"));
    composer.setAccount({QStringLiteral("smtp://127.0.0.1:%1").arg(port), QStringLiteral("me@example.org"),
                         QStringLiteral("me")});
    host.show();
    composer.present();

    QSignalSpy done(&composer, &MailComposer::didFinish);
    QWidget *panel = composer.findChild<QWidget *>("account_panel");
    ASSERT_TRUE(panel);
    composer.send();
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 30000);
    EXPECT_EQ(done.count(), 0) << "nothing goes out without a password";
    EXPECT_FALSE(composer.isSending());
    const QString asked = panel->findChild<QLabel *>("account_note")
                              ? panel->findChild<QLabel *>("account_note")->text()
                              : QString();
    EXPECT_TRUE(asked.contains("Enter the password to send this message.")) << asked.toStdString();
    EXPECT_GT(asked.indexOf("Enter the password"), 0) << "the reason comes first: " << asked.toStdString();

    composer.findChild<QLineEdit *>("account_password")->setText(QStringLiteral("wrong"));
    composer.hideAccountPanel();
    composer.send();
    // A refused login opens the account panel again with the server's words.
    QTRY_VERIFY_WITH_TIMEOUT(!composer.isSending() && panel->isVisible(), 30000);
    EXPECT_EQ(done.count(), 0);
    const QString error = panel->findChild<QLabel *>("account_note")->text();
    EXPECT_TRUE(error.contains("535")) << error.toStdString();
    EXPECT_TRUE(error.contains("Authentication credentials invalid")) << error.toStdString();
    EXPECT_TRUE(composer.findChild<QLineEdit *>("account_password")->text().isEmpty());
    EXPECT_EQ(QDir(inbox.path()).entryList(QDir::Files).size(), 0) << "a refused login delivers nothing";
}

// A keyring that keeps nothing and remembers what it was given.
class WatchedKeyring : public KeyringPassword {
public:
    void read(const QString &, ReadDone done) override { done(false, {}, QStringLiteral("Nothing stored.")); }
    void write(const QString &account, const QString &password, WriteDone done) override
    {
        written << account + QLatin1Char(' ') + password;
        done(true, {});
    }
    QStringList written;
};

TEST(ComposerKeyring, OnlyAPasswordASendHasProvedIsKept)
{
    QTemporaryDir inbox;
    SmtpSink server;
    const int port = server.start(inbox.path(), QStringLiteral("me:right"));
    ASSERT_GT(port, 0) << server.why();

    QTemporaryDir docs;
    QWidget host;
    host.resize(320, 460);
    AlertPresenter alerts;
    WatchedKeyring keyring;
    MailComposer composer({docs.path(), &alerts, &keyring}, &host);
    composer.setToRecipients({QStringLiteral("doctor@example.org")});
    composer.addAttachmentData(kCsv, QStringLiteral("text/csv"), QStringLiteral("data.csv"));
    const QString url = QStringLiteral("smtp://127.0.0.1:%1").arg(port);
    composer.setAccount({url, QStringLiteral("me@example.org"), QStringLiteral("me")});
    host.show();
    composer.present();
    QSignalSpy done(&composer, &MailComposer::didFinish);
    auto *password = composer.findChild<QLineEdit *>("account_password");
    QWidget *panel = composer.findChild<QWidget *>("account_panel");

    password->setText(QStringLiteral("wrong"));
    composer.hideAccountPanel();
    EXPECT_TRUE(keyring.written.isEmpty()) << "not before a send";
    composer.send();
    QTRY_VERIFY_WITH_TIMEOUT(!composer.isSending() && panel->isVisible(), 30000);
    EXPECT_TRUE(keyring.written.isEmpty()) << "a refused password is not kept";

    password->setText(QStringLiteral("right"));
    composer.hideAccountPanel();
    composer.send();
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
    EXPECT_EQ(done.at(0).at(0).toInt(), MailComposer::Sent) << done.at(0).at(1).toString().toStdString();
    EXPECT_EQ(keyring.written, QStringList{QStringLiteral("me@%1 right").arg(url)});
}

TEST(SmtpSenderCancel, ACancelBeforeTheWorkerStartsIsNotLost)
{
    SmtpSender sender;
    sender.rearm();
    sender.cancel(); // pressed while the worker thread is still starting
    const SmtpSender::Result r =
        sender.send({QStringLiteral("smtp://127.0.0.1:%1").arg(closedPort()).toStdString(), "", ""},
                    "me@example.org", {"doctor@example.org"}, "Subject: x\r\n\r\nx\r\n");
    EXPECT_TRUE(r.cancelled) << r.error;
    EXPECT_FALSE(r.sent);
    sender.rearm();
    EXPECT_FALSE(sender.send({"smtp://127.0.0.1:1", "", ""}, "a@b.org", {"c@d.org"}, "x").cancelled);
}

TEST(MailMessageText, HeadersAndBase64)
{
    EXPECT_EQ(MailMessage::base64("Man"), "TWFu\r\n");
    EXPECT_EQ(MailMessage::base64("Ma", 0), "TWE=");
    EXPECT_EQ(MailMessage::base64("M", 0), "TQ==");
    EXPECT_EQ(MailMessage::headerText("Anna"), "Anna");
    EXPECT_EQ(MailMessage::headerText("J\xc3\xb6rg"), "=?UTF-8?B?SsO2cmc=?=");
    EXPECT_EQ(MailMessage::splitAddresses(" a@x.org; b@y.org ,, "),
              (std::vector<std::string>{"a@x.org", "b@y.org"}));
    // A line break would start a new header or SMTP command: such an address is dropped.
    EXPECT_EQ(MailMessage::splitAddresses("a@x.org\r\nBcc: evil@y.org, b@y.org, <c@z.org>"),
              (std::vector<std::string>{"b@y.org"}));
    EXPECT_EQ(MailComposer::sizeText(2048), "2.0 KB");
}

} // namespace
} // namespace tonara::test
