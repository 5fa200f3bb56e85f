// The HTTP client component: an HTTP/1.0 client that fetches one address at a time over a
// plain TCP connection. Only "http://" addresses are fetched. A request ends by success (a
// 2xx reply read to its end: Body holds its body and OnSuccess runs), by failure (OnFailure
// runs; Body stays empty) or by Disconnect, which drops it silently. The client never shows a
// message of its own.
#pragma once
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <string>

class QTcpSocket;

namespace ui {

class THttpClient : public QObject {
    Q_OBJECT
public:
    explicit THttpClient(QObject* parent = nullptr);
    ~THttpClient() override;

    // True while a request is under way (from Get until it ends).
    bool Connected() const { return socket_ != nullptr; }
    // Drops a running request; no event follows for it.
    void Disconnect();
    // Starts a GET of url, dropping a request still running. An address that is not
    // "http://host[:port][/path]" fails at once (OnFailure, without a network access).
    void Get(const std::string& url);

    // The body of the last successful reply.
    std::string Body;
    // Status code of the last reply that was read (0 when none).
    int StatusCode = 0;

    int TimeoutMs = 15000;                  // the whole request
    std::size_t MaxBody = 4 * 1024 * 1024;  // a longer reply fails

    std::function<void(THttpClient* sender)> OnSuccess;
    std::function<void(THttpClient* sender, const std::string& reason)> OnFailure;

private:
    void Finish();
    void Fail(const std::string& reason);
    void HandleConnected();
    void HandleReadyRead();
    void HandleDisconnected();

    QTcpSocket* socket_ = nullptr;
    QTimer timer_;
    std::string request_;
    std::string reply_;
};

} // namespace ui
