#pragma once

// Base::CHttpResponse: the answer to one request of CHttpClient: the status
// line, the content length, and a reader over the client's socket that is left
// just behind the header block once it is parsed (behind the length line of a
// "text/html" answer without Content-Length), so that the caller reads the body
// from it. The response must be destroyed before its client disconnects.

#include "foundation/StreamReader.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Base
{
class CStream;

class CHttpResponse : public IUncopyable
{
    ZK_DECLARE_TYPE(CHttpResponse, IUncopyable)

    // A reader over the stream (the client's socket), or over nothing when the
    // stream is null; timed out false, elapsed −1.
    explicit CHttpResponse(CStream* _pStream);
    ~CHttpResponse() override;

    // Parses the status line and the header fields. False, with the error text
    // set, when either is ill formed.
    bool ParseHeader();

    uint8_t GetMajorVersion() const { return m_uMajorVersion; }
    uint8_t GetMinorVersion() const { return m_uMinorVersion; }
    int GetStatusCode() const { return m_iStatusCode; }
    const CString& GetReasonPhrase() const { return m_strReasonPhrase; }
    // Empty, or what made the parse fail.
    const CString& GetErrorText() const { return m_strErrorText; }
    // −1 until a Content-Length field (or the length line after a text/html
    // header block) sets it.
    int GetContentLength() const { return m_iContentLength; }
    CStreamReader& GetReader() { return *m_pReader; }

    bool HasTimedOut() const { return m_bTimedOut; }
    void SetTimedOut(bool _bTimedOut) { m_bTimedOut = _bTimedOut; }
    // Milliseconds from sending to the first data of the answer; −1 after a
    // time-out or a failure.
    int GetElapsed() const { return m_iElapsed; }
    void SetElapsed(int _iMilliseconds) { m_iElapsed = _iMilliseconds; }

    // Names of the response and entity header fields (not consulted by the parser).
    static const std::vector<CString>& GetResponseHeaderNames();
    static const std::vector<CString>& GetEntityHeaderNames();

private:
    // "" on success, else the message.
    CString ParseStatusLine();
    bool ParseHeaderFields();

    uint8_t m_uMajorVersion = 0;
    uint8_t m_uMinorVersion = 0;
    int m_iStatusCode = 0;
    CString m_strReasonPhrase;
    CString m_strErrorText;
    int m_iContentLength = -1;
    std::unique_ptr<CStreamReader> m_pReader;
    bool m_bTimedOut = false;
    int m_iElapsed = -1;
};
} // namespace Base
