// A small HTTP server on 127.0.0.1 for tests: answers every request with the reply the test
// sets (written once the request header is in) and keeps every request it received.
#pragma once
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>
#include <string>
#include <vector>

namespace zt_test {

class TestHttpServer : public QObject {
public:
    explicit TestHttpServer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
    {
        server_.listen(address, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { Read(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    quint16 Port() const { return server_.serverPort(); }
    std::string Url(const std::string& path) const
    {
        const QHostAddress a = server_.serverAddress();
        const std::string host = a.protocol() == QAbstractSocket::IPv6Protocol ? "[" + a.toString().toStdString() + "]"
                                                                                : a.toString().toStdString();
        return "http://" + host + ":" + std::to_string(Port()) + path;
    }

    // The reply written to each request; Silent leaves requests unanswered.
    std::string Reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html><title>T</title>hello</html>";
    bool Silent = false;
    // Request headers received, in order.
    std::vector<std::string> Requests;

    // Requests whose request line ends in "HTTP/1.0" (the page-source client's).
    int Http10Count() const
    {
        int n = 0;
        for (const auto& r : Requests) {
            const auto eol = r.find("\r\n");
            if (eol != std::string::npos && r.compare(eol - 8, 8, "HTTP/1.0") == 0) ++n;
        }
        return n;
    }

private:
    void Read(QTcpSocket* s)
    {
        std::string& buf = pending_[s];
        const QByteArray chunk = s->readAll();
        buf.append(chunk.constData(), std::size_t(chunk.size()));
        const auto end = buf.find("\r\n\r\n");
        if (end == std::string::npos) return;
        Requests.push_back(buf.substr(0, end + 2));
        pending_.erase(s);
        if (Silent) return;
        s->write(Reply.data(), qint64(Reply.size()));
        s->disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QTcpSocket*, std::string> pending_;
};

} // namespace zt_test
