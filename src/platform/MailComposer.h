#pragma once

// The mail composer: subject, recipients, plain-text body and one attachment
// shown with its name and size; Send over SMTP, Save as an .eml draft, Cancel.
// It covers its parent (the phone's display) and reports once through
// didFinish: 0 cancelled, 1 saved, 2 sent, 3 failed (with the error in words).
//
//   auto *composer = new MailComposer({documentsFolder, &alerts}, display);
//   composer->setSubject(subject);
//   composer->setToRecipients({});
//   composer->setMessageBody(body);
//   composer->addAttachmentData(csv, "text/csv", "data.csv");
//   connect(composer, &MailComposer::didFinish, screen, ...);
//   composer->present();
//
// The account (server URL, sender, user name) is entered in its account panel
// and remembered in the documents folder; the password lives in the system
// keyring, and without one it is asked for at each send. TONARA_SMTP_URL
// (smtp://user:password@host:port) replaces the account for scripts and tests.
// Sending runs on a worker thread with a progress bar and a Cancel.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <thread>
#include <utility>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tonara {

class AlertPresenter;
class KeyringPassword;
class SmtpSender;

class MailComposer : public QWidget {
    Q_OBJECT
public:
    enum Result { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

    struct Options {
        QString documentsFolder;            // Drafts/ and the remembered account go here
        AlertPresenter *alerts = nullptr;   // "draft saved" and other notes
        KeyringPassword *keyring = nullptr; // not owned; null: the system keyring
    };

    MailComposer(Options options, QWidget *parent);
    ~MailComposer() override;

    void setSubject(const QString &subject);
    void setToRecipients(const QStringList &recipients);
    void setMessageBody(const QString &body);
    void addAttachmentData(const QByteArray &data, const QString &mimeType, const QString &fileName);
    void present();

    // The account remembered in the documents folder (no password).
    struct Account {
        QString url;
        QString sender;
        QString user;
    };
    Account account() const;
    void setAccount(const Account &a);
    bool isSending() const { return sending_; }
    QString statusText() const;
    // Where the last Save wrote its draft.
    QString lastDraft() const { return lastDraft_; }

    static QString sizeText(qint64 bytes);

public slots:
    void send();
    void save();
    void cancel();
    void showAccountPanel(const QString &why = {});
    void hideAccountPanel();
    void stopSending();

signals:
    void didFinish(int result, const QString &error);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startSending(const QString &url, const QString &user, const QString &password);
    void sendingEnded(bool sent, bool cancelled, bool loginRefused, const QString &error);
    void finish(int result, const QString &error = {});
    void setStatus(const QString &text);
    std::string messageText() const;
    std::string senderAddress() const;
    QString accountFile() const;
    void setEditing(bool on);

    Options options_;
    QLineEdit *subject_ = nullptr;
    QLineEdit *recipients_ = nullptr;
    QPlainTextEdit *body_ = nullptr;
    QLabel *attachmentLabel_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *send_ = nullptr;
    QPushButton *accountButton_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *stop_ = nullptr;
    QLabel *status_ = nullptr;
    QWidget *panel_ = nullptr;
    QLineEdit *url_ = nullptr;
    QLineEdit *sender_ = nullptr;
    QLineEdit *user_ = nullptr;
    QLineEdit *password_ = nullptr;
    QLabel *panelNote_ = nullptr;

    QByteArray attachment_;
    QString mimeType_;
    QString fileName_;
    KeyringPassword *keyring_ = nullptr;
    std::unique_ptr<SmtpSender> sender_impl_;
    std::thread worker_;
    bool sending_ = false;
    bool finished_ = false;
    QString lastDraft_;
    // The account key and typed password of the send under way, for the keyring once it worked.
    std::pair<QString, QString> toKeep_;
};

} // namespace tonara
