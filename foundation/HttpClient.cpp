/*
 * Runs HTTP requests over one socket that the network manager creates and destroys. Connect opens
 * it; Get and Post only build the request text and pass it to Exchange, which sends it, waits for
 * the first byte and has a CHttpResponse read the rest from the same socket. A failed request
 * still yields a response object, marked as timed out, never a null pointer. The time-out and the
 * start of Connect are shared between the calls to work out each deadline.
 */
#include "foundation/HttpClient.h"

#include "foundation/Assert.h"
#include "foundation/Clock.h"
#include "foundation/NetworkManager.h"
#include "foundation/Socket.h"
#include "foundation/StreamWriter.h"

#include <cstdio>

namespace Base
{
namespace
{
bool HasLineBreak(const CString& _strText)
{
    return _strText.find_first_of("\r\n") != std::string::npos;
}

// Splits "name:port"; false when the port is not a number from 1 to 65535.
bool SplitHost(const CString& _strHost, CString& _strName, int& _iPort)
{
    size_t uColon = _strHost.rfind(':');
    if (uColon == std::string::npos)
    {
        _strName = _strHost;
        _iPort = CHttpClient::DefaultPort;
        return true;
    }
    std::string strPort = _strHost.substr(uColon + 1);
    // Digits only, and five at most, keep the value within 99999, so std::stoi cannot throw; the
    // range test below then refuses 65536 and above.
    if (strPort.empty() || strPort.size() > 5 || strPort.find_first_not_of("0123456789") != std::string::npos)
        return false;
    _iPort = std::stoi(strPort);
    _strName = CString(_strHost.substr(0, uColon));
    return _iPort >= 1 && _iPort <= 65535 && !_strName.IsEmpty();
}
} // namespace

CHttpClient::CHttpClient(CNetworkManager* _pNetworkManager) : m_pNetworkManager(_pNetworkManager)
{
}

CHttpClient::~CHttpClient()
{
    // Disconnect hands the socket back to the manager, so the manager must outlive a connected
    // client.
    Disconnect();
}

void CHttpClient::SetTimeOut(int _iMilliseconds)
{
    // No deadline moves here; the next Exchange works out a new one from this value.
    m_iTimeOut = _iMilliseconds;
    if (m_pSocket)
        m_pSocket->SetTimeOut(_iMilliseconds);
}

bool CHttpClient::Connect(const CString& _strHostName)
{
    Disconnect();
    CString strName;
    int iPort = 0;
    if (!m_pNetworkManager || HasLineBreak(_strHostName) || !SplitHost(_strHostName, strName, iPort))
        return false;

    m_uConnectStart = GetTimeMilliseconds();
    m_bRequestSinceConnect = false;
    m_pSocket = m_pNetworkManager->CreateSocket(strName, iPort);
    if (!m_pSocket)
        return false;
    m_strHostName = _strHostName;
    m_pSocket->SetTimeOut(m_iTimeOut);
    // A zero or negative time-out counts as 0, which puts the deadline at the start itself.
    m_pSocket->SetDeadline(m_uConnectStart + uint64_t(m_iTimeOut > 0 ? m_iTimeOut : 0));
    if (m_pSocket->Connect())
        return true;
    // Gives the unconnected socket back, so that IsConnected is false after a failure.
    Disconnect();
    return false;
}

void CHttpClient::Disconnect()
{
    if (!m_pSocket)
        return;
    // A response's reader is built on this socket, so it must be gone before the socket is
    // destroyed.
    ZK_CHECK(!m_pSocket->IsReferenced(), "Destroy the HTTP response before disconnecting its client");
    m_pSocket->Close();
    m_pNetworkManager->DestroySocket(m_pSocket);
    m_pSocket = nullptr;
}

CString CHttpClient::EncodeFormValue(const CString& _strValue)
{
    static const char* const Digits = "0123456789ABCDEF";
    CString strEncoded;
    // The unsigned type matters: a negative char would make the shift below index before the digit
    // table. Byte 0xE9 becomes "%E9" and a space "%20".
    for (unsigned char cByte : _strValue)
    {
        bool bKept = (cByte >= 'A' && cByte <= 'Z') || (cByte >= 'a' && cByte <= 'z') || (cByte >= '0' && cByte <= '9') ||
                     cByte == '-' || cByte == '.' || cByte == '_' || cByte == '~';
        if (bKept)
        {
            strEncoded += char(cByte);
        }
        else
        {
            strEncoded += '%';
            strEncoded += Digits[cByte >> 4];
            strEncoded += Digits[cByte & 15];
        }
    }
    return strEncoded;
}

CHttpResponse* CHttpClient::Get(std::unique_ptr<CHttpResponse>& _pResponse, const CString& _strPath)
{
    // The "/" is added here, so the path comes without one; it is not percent-encoded, which is
    // left to the caller.
    CString strRequest = "GET /" + _strPath + " HTTP/1.1\r\n";
    strRequest += "Host: " + m_strHostName + "\r\n";
    if (m_bCloseAfterAnswer)
        strRequest += "Connection: close\r\n";
    strRequest += "\r\n";
    return Exchange(_pResponse, _strPath, strRequest, false);
}

CHttpResponse* CHttpClient::Post(std::unique_ptr<CHttpResponse>& _pResponse, const CString& _strPath,
                                 const std::vector<CString>& _Keys, const std::vector<CString>& _Values)
{
    // The loop runs over the keys and reads the value at the same index, so a shorter value list
    // would be read past its end.
    ZK_CHECK(_Keys.size() == _Values.size(), "The form needs as many values as keys");
    CString strBody;
    for (size_t uIndex = 0; uIndex < _Keys.size(); ++uIndex)
    {
        if (uIndex > 0)
            strBody += '&';
        // Encoding each part first keeps "&" and "=" unambiguous as separators: keys a, b with
        // values 1, "x y" give "a=1&b=x%20y".
        strBody += EncodeFormValue(_Keys[uIndex]) + "=" + EncodeFormValue(_Values[uIndex]);
    }
    char szLength[16];
    std::snprintf(szLength, sizeof(szLength), "%u", unsigned(strBody.size()));

    CString strRequest = "POST /" + _strPath + " HTTP/1.1\r\n";
    strRequest += "Host: " + m_strHostName + "\r\n";
    if (m_bCloseAfterAnswer)
        strRequest += "Connection: close\r\n";
    // Counts the bytes of the encoded body, so the body has to be complete before the header is
    // written.
    strRequest += CString("Content-Length: ") + szLength + "\r\n";
    strRequest += "Content-Type:application/x-www-form-urlencoded\r\n";
    strRequest += "\r\n";
    strRequest += strBody;
    return Exchange(_pResponse, _strPath, strRequest, true);
}

CHttpResponse* CHttpClient::Fail(CHttpResponse* _pResponse)
{
    _pResponse->SetTimedOut(true);
    _pResponse->SetElapsed(-1);
    return _pResponse;
}

CHttpResponse* CHttpClient::Exchange(std::unique_ptr<CHttpResponse>& _pResponse, const CString& _strPath,
                                     const CString& _strRequest, bool _bStartBeforeSend)
{
    // The previous response lets go of the socket first.
    _pResponse.reset();
    // Without a socket the response gets no stream, and the caller still receives an object to
    // query.
    if (!m_pSocket || HasLineBreak(_strPath))
    {
        _pResponse = std::make_unique<CHttpResponse>(nullptr);
        return Fail(_pResponse.get());
    }

    // This request's deadline: one time-out from its start (from the start of
    // Connect for the first request after it).
    const uint64_t uRequestStart = GetTimeMilliseconds();
    // With a time-out of 200, a Connect begun at 1000 gives its first request until 1200, however
    // long connecting took; a later request begun at 5000 has until 5200.
    const uint64_t uDeadline =
        (m_bRequestSinceConnect ? uRequestStart : m_uConnectStart) + uint64_t(m_iTimeOut > 0 ? m_iTimeOut : 0);
    m_bRequestSinceConnect = true;
    m_pSocket->SetTimeOut(m_iTimeOut);
    m_pSocket->SetDeadline(uDeadline);

    uint64_t uStart = GetTimeMilliseconds();
    bool bSent;
    {
        // The block ends the writer's life before the response's reader is built on the same
        // socket.
        CStreamWriter Writer(*m_pSocket);
        Writer.Write(_strRequest);
        bSent = Writer.Flush() && !m_pSocket->HasFailed();
    }
    // For GET only the measured time restarts here; the deadline still counts from before the
    // sending, so it is reached no later than the elapsed limit.
    if (!_bStartBeforeSend)
        uStart = GetTimeMilliseconds();

    _pResponse = std::make_unique<CHttpResponse>(m_pSocket);
    CHttpResponse* pResponse = _pResponse.get();
    pResponse->SetMaxBodySize(m_uMaxBodySize);
    if (!bSent)
        return Fail(pResponse);

    // The time-out test comes before each look at the answer, so an answer
    // whose first byte comes in the pass that reaches the time-out is too late.
    // Each look waits on the socket (poll) up to the time left; a first byte
    // of 0 is data like any other.
    pResponse->SetElapsed(0);
    bool bTimedOut = false;
    for (;;)
    {
        uint64_t uNow = GetTimeMilliseconds();
        // Signed comparison keeps a negative time-out negative, so it expires at once instead of
        // becoming a huge unsigned limit.
        bTimedOut = int64_t(uNow - uStart) >= int64_t(m_iTimeOut) || uNow >= uDeadline;
        uint8_t uFirst = 0;
        bool bHasData = pResponse->GetReader().PeekByte(uFirst);
        if (bHasData || bTimedOut)
            break;
        // Tested only after a look that found no data, so bytes that arrived before the server
        // closed are still taken.
        if (m_pSocket->HasEnded())
        {
            // Closed or failed without an answer: no data will come.
            bTimedOut = true;
            break;
        }
    }
    if (bTimedOut)
        return Fail(pResponse);
    // Measures up to the first byte; reading the header and body is not included, though a body
    // that fails replaces this value with -1.
    pResponse->SetElapsed(int(GetTimeMilliseconds() - uStart));
    // The header's result stays in the error text; a header that parsed is
    // followed by its whole body, or the answer counts as timed out.
    if (pResponse->ParseHeader() && !pResponse->ReadBody())
        return Fail(pResponse);
    return pResponse;
}
} // namespace Base
