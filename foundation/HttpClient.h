#pragma once

// Base::CHttpClient: a small HTTP/1.1 client that sends one GET or form POST
// request and waits, inside the frame, for the first data of the answer.
//
// Each request has its own deadline, one time-out after its start (for the
// first request after Connect, after the start of Connect: the host look-up
// and the connection count in it). The sending of the request, the wait for
// the answer and the reading of its header and whole body all end by then. An
// exchange that does not get its whole answer in time (or whose connection
// failed or closed first) gives a response that timed out, with an elapsed
// time of −1. A client stays connected between requests (the server may keep
// the connection alive).
//
// The host may carry a port ("127.0.0.1:8080"); without one the port is 80.
// Form keys and values are percent-encoded; a host or path holding a carriage
// return or a line feed is refused.

#include "foundation/HttpResponse.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Base
{
class CNetworkManager;
class CSocket;

class CHttpClient : public IUncopyable
{
    ZK_DECLARE_TYPE(CHttpClient, IUncopyable)

    static constexpr int DefaultPort = 80;
    static constexpr int DefaultTimeOut = 200;

    // Time-out 200 ms, no host, no socket. The manager is not owned.
    explicit CHttpClient(CNetworkManager* _pNetworkManager);
    // Disconnects.
    ~CHttpClient() override;

    // Milliseconds; also given to the socket when there is one.
    void SetTimeOut(int _iMilliseconds);
    // The most body bytes a response of this client takes (see
    // CHttpResponse::SetMaxBodySize); CHttpResponse::MaxBodySize by default.
    void SetMaxBodySize(uint32_t _uSize) { m_uMaxBodySize = _uSize; }
    // Whether each request asks the server to close the connection after its
    // answer ("Connection: close"), for a client that makes one request per
    // connection: the answer then ends when the server closes, whatever it
    // announced. Off by default.
    void SetCloseAfterAnswer(bool _bClose) { m_bCloseAfterAnswer = _bClose; }
    int GetTimeOut() const { return m_iTimeOut; }

    // Makes a socket to the host (port 80 unless the host names one) and
    // connects it within the time-out. False when the host is refused, unknown
    // or does not accept in time; the client then has no socket.
    bool Connect(const CString& _strHostName);
    // Closes and destroys the socket; nothing when there is none. Responses of
    // this client must be destroyed first (a failed check otherwise).
    void Disconnect();
    bool IsConnected() const { return m_pSocket != nullptr; }
    const CString& GetHostName() const { return m_strHostName; }

    // Sends "GET /<path> HTTP/1.1" and fills a new response (which replaces,
    // and so destroys, the one _pResponse held). Returns the response.
    CHttpResponse* Get(std::unique_ptr<CHttpResponse>& _pResponse, const CString& _strPath);
    // Sends a form POST of the keys and values (lists of the same length) and
    // fills a new response in the same way. Returns the response.
    CHttpResponse* Post(std::unique_ptr<CHttpResponse>& _pResponse, const CString& _strPath,
                        const std::vector<CString>& _Keys, const std::vector<CString>& _Values);

    // Percent-encodes a form key or value: letters, digits and "-._~" stay,
    // every other byte becomes "%XX".
    static CString EncodeFormValue(const CString& _strValue);

private:
    // Sends the request and waits for the answer. _bStartBeforeSend: the
    // elapsed time counts from before the request is written (POST) rather
    // than from after it was sent (GET).
    CHttpResponse* Exchange(std::unique_ptr<CHttpResponse>& _pResponse, const CString& _strPath,
                            const CString& _strRequest, bool _bStartBeforeSend);
    static CHttpResponse* Fail(CHttpResponse* _pResponse);

    int m_iTimeOut = DefaultTimeOut;
    uint32_t m_uMaxBodySize = CHttpResponse::MaxBodySize;
    bool m_bCloseAfterAnswer = false;
    CString m_strHostName;
    CNetworkManager* m_pNetworkManager;
    CSocket* m_pSocket = nullptr;
    // When the last Connect started, and whether a request has run since.
    uint64_t m_uConnectStart = 0;
    bool m_bRequestSinceConnect = false;
};
} // namespace Base
