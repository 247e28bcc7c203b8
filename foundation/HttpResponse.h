#pragma once

// Base::CHttpResponse: the answer to one request of CHttpClient: the status
// line, the content length, and a reader over the client's socket that is left
// just behind the header block once it is parsed (behind the length line of a
// "text/html" answer without Content-Length), so that the caller reads the body
// from it.
//
// The client reads the whole body before it hands the response over
// (ReadBody): Content-Length bytes, or the chunks of a chunked answer up to
// the last one, as they came. The reader then reads that body from memory and
// no longer uses the socket. A body that does not arrive whole by the
// request's deadline (or before the peer closes) is never handed over as
// whole: the response then counts as timed out. A response that still reads
// the socket (no header or a bad one) must be destroyed before its client
// disconnects.

#include "foundation/Buffer.h"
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

    // The most body bytes a response holds, unless SetMaxBodySize lowers it.
    static constexpr uint32_t MaxBodySize = 64u << 20;
    // The longest line of the status, a header field or the length line read,
    // and the most header fields.
    static constexpr uint32_t MaxLineLength = 8192;
    static constexpr uint32_t MaxHeaderFields = 100;

    // Parses the status line and the header fields. False, with the error text
    // set, when either is ill formed, a line is longer than MaxLineLength
    // ("... - Line too long") or the header has more than MaxHeaderFields
    // fields.
    bool ParseHeader();
    // After a successful ParseHeader: reads the rest of the body from the
    // stream into memory and points the reader at it. False when the body
    // ended short (the stream ended or stopped answering in time), could not
    // be framed, or is longer than the response's maximum (error text "Error:
    // HTTP body too large"); the reader then has nothing left to read.
    bool ReadBody();
    // The most body bytes this response takes (at most MaxBodySize); a body
    // announced longer is refused before any of it is read.
    void SetMaxBodySize(uint32_t _uSize) { m_uMaxBodySize = _uSize < MaxBodySize ? _uSize : MaxBodySize; }
    uint32_t GetMaxBodySize() const { return m_uMaxBodySize; }

    uint8_t GetMajorVersion() const { return m_uMajorVersion; }
    uint8_t GetMinorVersion() const { return m_uMinorVersion; }
    int GetStatusCode() const { return m_iStatusCode; }
    const CString& GetReasonPhrase() const { return m_strReasonPhrase; }
    // Empty, or what made the parse fail.
    const CString& GetErrorText() const { return m_strErrorText; }
    // −1 until a Content-Length field (or the length line after a text/html
    // header block) sets it.
    int GetContentLength() const { return m_iContentLength; }
    // A "Transfer-Encoding" field named "chunked".
    bool IsChunked() const { return m_bChunked; }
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
    // "" on success, else the cause.
    CString ParseStatusLine();
    CString ParseHeaderFields();
    bool ReadChunkedBody();
    // Reads one line of the chunk framing into the body; false at the end of
    // the data or for a line longer than any framing line.
    bool ReadFramingLine(CString& _strLine);
    // Ends ReadBody: the reader reads what the body holds (nothing on failure).
    bool FinishBody(bool _bWhole);

    uint8_t m_uMajorVersion = 0;
    uint8_t m_uMinorVersion = 0;
    int m_iStatusCode = 0;
    CString m_strReasonPhrase;
    CString m_strErrorText;
    int m_iContentLength = -1;
    bool m_bChunked = false;
    // The length line read after a text/html header block (a chunk's size in a
    // chunked answer), or empty.
    CString m_strLengthLine;
    CBuffer m_Body;
    uint32_t m_uMaxBodySize = MaxBodySize;
    std::unique_ptr<CStreamReader> m_pReader;
    bool m_bTimedOut = false;
    int m_iElapsed = -1;
};
} // namespace Base
