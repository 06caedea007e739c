/*
 * Each accepted connection gets its own buffer that collects bytes until the blank line ending the
 * request head. The second word of the first line is taken as the path, appended to requests and
 * looked up among the answers set by answer(); a path with no answer gets 404. reply() writes the
 * status line, an optional length and location, and the body, then closes the connection. Answers
 * must therefore be set before the client asks for their url().
 */
#pragma once
// A small HTTPS server on the loopback address for the tests of the update's downloads: a
// self-signed certificate made at start (the client under test is told to trust it) and a
// table of answers by path. It runs on the test's thread; a client blocking on that thread
// is served from the client's own wait loop.

#include <QHostAddress>
#include <QMap>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace testing_support {

struct HttpAnswer {
    // With no arguments the answer is status 200 with an empty body, and Content-Length is the
    // body's own size.
    HttpAnswer(int status = 200, QByteArray body = {}, bool sendLength = true, qint64 claimedLength = -1,
               QByteArray location = {})
        : status(status), body(std::move(body)), sendLength(sendLength), claimedLength(claimedLength),
          location(std::move(location))
    {
    }
    int status;
    QByteArray body;
    bool sendLength;       // false: no Content-Length, the body ends when the line closes
    // For example, a 10-byte body with claimedLength 20 announces 20 bytes, and the connection
    // then closes after 10.
    qint64 claimedLength;  // a Content-Length other than the body's (a body that stops early)
    QByteArray location;   // for a redirect
};

class HttpsTestServer {
public:
    HttpsTestServer()
    {
        makeCertificate();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate_);
        tls.setPrivateKey(key_);
        server_.setSslConfiguration(tls);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] { accept(); });
        // Port 0 lets the system pick a free port, which url() reads back through serverPort().
        server_.listen(QHostAddress::LocalHost, 0);
    }

    QSslCertificate certificate() const { return certificate_; }
    QString url(const QString& path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    void answer(const QString& path, const HttpAnswer& answer) { answers_[path] = answer; }
    // Paths asked for, in order.
    QStringList requests;

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // The buffer is held by a shared pointer so it lives as long as the lambda; a request
            // head can arrive over several readyRead signals.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                if (!buffer->contains("\r\n\r\n")) return;
                // For example, "GET /file HTTP/1.1" splits into three words, and the path is
                // "/file".
                const QList<QByteArray> words = buffer->left(buffer->indexOf("\r\n")).split(' ');
                const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
                requests << path;
                reply(socket, answers_.value(path, HttpAnswer{404, "not here"}));
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    static void reply(QTcpSocket* socket, const HttpAnswer& answer)
    {
        // Connection: close makes the end of the connection the end of the body, which a reader
        // relies on when sendLength is false.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nConnection: close\r\n";
        if (answer.sendLength)
            head += "Content-Length: "
                    + QByteArray::number(answer.claimedLength >= 0 ? answer.claimedLength : answer.body.size()) + "\r\n";
        if (!answer.location.isEmpty()) head += "Location: " + answer.location + "\r\n";
        socket->write(head + "\r\n" + answer.body);
        socket->disconnectFromHost();
    }

    void makeCertificate()
    {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The certificate is valid from an hour before now to a day after.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(cert, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(cert, key, EVP_sha256());

        // Writes into a memory BIO and copies the text out before the BIO is freed.
        const auto pem = [](auto write) {
            BIO* bio = BIO_new(BIO_s_mem());
            write(bio);
            char* data = nullptr;
            const long size = BIO_get_mem_data(bio, &data);
            QByteArray text(data, size);
            BIO_free(bio);
            return text;
        };
        certificate_ = QSslCertificate(pem([&](BIO* bio) { PEM_write_bio_X509(bio, cert); }));
        key_ = QSslKey(pem([&](BIO* bio) { PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); }),
                       QSsl::Ec);
        // The Qt certificate and key were parsed from PEM copies, so the OpenSSL objects can be
        // freed here.
        X509_free(cert);
        EVP_PKEY_free(key);
    }

    QSslServer server_;
    QSslCertificate certificate_;
    QSslKey key_;
    QMap<QString, HttpAnswer> answers_;
};

}  // namespace testing_support
