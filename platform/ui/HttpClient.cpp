#include "platform/ui/HttpClient.h"

#include "platform/ui/GuardedCall.h"

#include <QTcpSocket>
#include <QUrl>

#include <cstdlib>

namespace ui {

namespace {

// Room for the status line and the header fields in front of the body.
constexpr std::size_t kMaxHeader = 64 * 1024;

// Lowers only A..Z; other bytes, UTF-8 included, stay as they are and the length never changes.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

} // namespace

THttpClient::THttpClient(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, Guarded(this, [this] { Fail("timed out"); }));
}

THttpClient::~THttpClient()
{
    Disconnect();
}

void THttpClient::Disconnect()
{
    timer_.stop();
    if (!socket_) return;
    QTcpSocket* s = socket_;
    socket_ = nullptr;
    // Connections to this are cut before abort so the abort's own signals reach no handler;
    // deleteLater because this may run inside one of the socket's signals.
    s->disconnect(this);
    s->abort();
    s->deleteLater();
}

void THttpClient::Get(const std::string& url)
{
    Disconnect();
    Body.clear();
    StatusCode = 0;
    reply_.clear();

    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || u.scheme().compare("http", Qt::CaseInsensitive) != 0 || u.host().isEmpty()
        || !Lower(url.substr(0, 7)).starts_with("http://")) {
        if (OnFailure) OnFailure(this, "not an http:// address");
        return;
    }
    std::string path = u.path(QUrl::FullyEncoded).toStdString();
    if (path.empty()) path = "/";
    if (u.hasQuery()) path += "?" + u.query(QUrl::FullyEncoded).toStdString();
    std::string host = u.host(QUrl::FullyEncoded).toStdString();
    if (host.find(':') != std::string::npos) host = "[" + host + "]";  // an IPv6 address
    const int port = u.port(80);
    // Port 80 is left out of Host; port 8080 gives "host:8080".
    if (port != 80) host += ":" + std::to_string(port);
    request_ = "GET " + path + " HTTP/1.0\r\nHost: " + host
             + "\r\nUser-Agent: Zentrel Browser\r\nAccept: */*\r\nConnection: close\r\n\r\n";

    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, Guarded(this, [this] { HandleConnected(); }));
    connect(socket_, &QTcpSocket::readyRead, this, Guarded(this, [this] { HandleReadyRead(); }));
    connect(socket_, &QTcpSocket::disconnected, this, Guarded(this, [this] { HandleDisconnected(); }));
    connect(socket_, &QTcpSocket::errorOccurred, this, Guarded(this, [this](QAbstractSocket::SocketError e) {
        // A server closing the connection after its reply is the normal end of an HTTP/1.0
        // request, so it is treated like disconnected.
        if (e == QAbstractSocket::RemoteHostClosedError) HandleDisconnected();
        else Fail(socket_ ? socket_->errorString().toStdString() : std::string("socket error"));
    }));
    timer_.start(TimeoutMs);
    socket_->connectToHost(u.host(), quint16(port));
}

void THttpClient::HandleConnected()
{
    if (socket_) socket_->write(request_.data(), qint64(request_.size()));
}

void THttpClient::HandleReadyRead()
{
    if (!socket_) return;
    const QByteArray chunk = socket_->readAll();
    reply_.append(chunk.constData(), std::size_t(chunk.size()));
    // Checked on every chunk, so an oversized reply stops as soon as it passes header room plus
    // MaxBody.
    if (reply_.size() > kMaxHeader + MaxBody) Fail("reply too long");
}

void THttpClient::HandleDisconnected()
{
    if (!socket_) return;
    // Reads bytes still buffered before parsing; a Fail in there nulls socket_, hence the second
    // check.
    HandleReadyRead();
    if (!socket_) return;
    Finish();
}

// The whole reply is in: check the status line and the header, then hand the body over.
void THttpClient::Finish()
{
    std::size_t sep = reply_.find("\r\n\r\n");
    // Without CRLF CRLF, a bare blank line ending in LF LF is accepted; bodyAt stays npos only
    // when neither is found.
    std::size_t bodyAt = sep == std::string::npos ? sep : sep + 4;
    if (sep == std::string::npos) {
        sep = reply_.find("\n\n");
        bodyAt = sep == std::string::npos ? sep : sep + 2;
    }
    if (sep == std::string::npos || sep > kMaxHeader) return Fail("no reply header");
    const std::string head = reply_.substr(0, sep);
    if (!Lower(head.substr(0, 5)).starts_with("http/")) return Fail("no status line");
    const std::size_t sp = head.find(' ');
    if (sp == std::string::npos) return Fail("no status code");
    // The number after the first space: "HTTP/1.0 404 Not Found" gives 404.
    StatusCode = std::atoi(head.c_str() + sp + 1);

    std::string body = reply_.substr(bodyAt);
    if (body.size() > MaxBody) return Fail("reply too long");
    // A reply cut short of its announced length is no success.
    const std::string lowerHead = Lower(head);
    const std::size_t cl = lowerHead.find("\ncontent-length:");
    if (cl != std::string::npos) {
        // 16 is the length of "\ncontent-length:"; the lowered head has the same offsets as head,
        // and atoll skips the blanks before the number.
        const long long announced = std::atoll(head.c_str() + cl + 16);
        if (announced >= 0 && body.size() < std::size_t(announced)) return Fail("reply cut short");
        if (announced >= 0 && body.size() > std::size_t(announced)) body.resize(std::size_t(announced));
    }
    if (StatusCode < 200 || StatusCode > 299) return Fail("status " + std::to_string(StatusCode));

    // The client is idle before OnSuccess runs.
    Disconnect();
    reply_.clear();
    Body = std::move(body);
    if (OnSuccess) OnSuccess(this);
}

void THttpClient::Fail(const std::string& reason)
{
    Disconnect();
    reply_.clear();
    Body.clear();
    if (OnFailure) OnFailure(this, reason);
}

} // namespace ui
