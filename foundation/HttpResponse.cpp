#include "foundation/HttpResponse.h"

#include "foundation/Stream.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

namespace Base
{
namespace
{
const char* const IllFormedVersion = "Ill formed version string";
const char* const IllFormedStatusCode = "Ill formed status code";

// The text of a line up to the first blank, and the rest after that blank.
CString TakeWord(CString& _strLine)
{
    size_t uBlank = _strLine.find(' ');
    if (uBlank == std::string::npos)
    {
        CString strWord = _strLine;
        _strLine.Clear();
        return strWord;
    }
    CString strWord(_strLine.substr(0, uBlank));
    _strLine = CString(_strLine.substr(uBlank + 1));
    return strWord;
}

// A length read from the answer (strtoul, base 10); a number beyond the range
// of the field stays at its maximum instead of wrapping to a negative length.
int ReadLength(const char* _pText)
{
    const unsigned long uValue = std::strtoul(_pText, nullptr, 10);
    return uValue > static_cast<unsigned long>(INT_MAX) ? INT_MAX : int(uValue);
}

bool ContainsNoCase(const std::string& _strText, const std::string& _strWord)
{
    return std::search(_strText.begin(), _strText.end(), _strWord.begin(), _strWord.end(),
                       [](char _cA, char _cB)
                       { return std::tolower(static_cast<unsigned char>(_cA)) == _cB; }) != _strText.end();
}

// The longest line of the chunk framing read (a size with extensions, or a
// trailer field).
constexpr size_t MaxFramingLine = 4096;
const char* const LineTooLong = "Line too long";
// The fields give no length (the error text names no cause then).
const char* const NoLength = "No length";
} // namespace

CHttpResponse::CHttpResponse(CStream* _pStream)
    : m_pReader(_pStream ? std::make_unique<CStreamReader>(*_pStream) : std::make_unique<CStreamReader>())
{
}

CHttpResponse::~CHttpResponse()
{
    // The reader first: it detaches from the socket.
    m_pReader.reset();
}

CString CHttpResponse::ParseStatusLine()
{
    CString strLine;
    if (!m_pReader->ReadBoundedLine(strLine, MaxLineLength))
        return LineTooLong;

    CString strVersion = TakeWord(strLine);
    size_t uSlash = strVersion.find('/');
    if (uSlash == std::string::npos)
        return IllFormedVersion;
    CString strNumbers(strVersion.substr(uSlash + 1));
    size_t uDot = strNumbers.find('.');
    if (uDot == std::string::npos)
        return IllFormedVersion;
    m_uMajorVersion = uint8_t(std::strtoul(strNumbers.substr(0, uDot).c_str(), nullptr, 10));
    m_uMinorVersion = uint8_t(std::strtoul(strNumbers.substr(uDot + 1).c_str(), nullptr, 10));

    CString strCode = TakeWord(strLine);
    if (strCode.size() != 3)
        return IllFormedStatusCode;
    m_iStatusCode = std::atoi(strCode.c_str());

    m_strReasonPhrase = strLine;
    return CString();
}

CString CHttpResponse::ParseHeaderFields()
{
    m_iContentLength = -1;
    m_bChunked = false;
    bool bFound = false;
    bool bHtml = false;
    CString strLine;
    for (uint32_t uFields = 0;; ++uFields)
    {
        if (!m_pReader->ReadBoundedLine(strLine, MaxLineLength))
            return LineTooLong;
        if (strLine.IsEmpty())
            break;
        if (uFields == MaxHeaderFields)
            return "More than " + std::to_string(MaxHeaderFields) + " fields";
        size_t uColon = strLine.find(':');
        std::string strName = strLine.substr(0, uColon);
        if (uColon == std::string::npos)
            continue;
        if (strName == "Content-Length")
        {
            m_iContentLength = ReadLength(strLine.c_str() + uColon + 1);
            bFound = true;
        }
        else if (strName == "Transfer-Encoding" && ContainsNoCase(strLine.substr(uColon + 1), "chunked"))
        {
            // Not part of what the parse finds; it frames the body.
            m_bChunked = true;
        }
        else if (strName == "Content-Type" && strLine.size() >= uColon + 2 &&
                 strLine.compare(uColon + 2, std::string::npos, "text/html") == 0)
        {
            bHtml = true;
            bFound = true;
        }
    }
    // A text/html answer without a length (chunked, as script servers send it)
    // carries its length on the next line.
    if (bHtml && m_iContentLength == -1)
    {
        if (!m_pReader->ReadBoundedLine(m_strLengthLine, MaxLineLength))
            return LineTooLong;
        m_iContentLength = ReadLength(m_strLengthLine.c_str());
    }
    return bFound ? CString() : CString(NoLength);
}

bool CHttpResponse::ParseHeader()
{
    CString strError = ParseStatusLine();
    if (!strError.IsEmpty())
    {
        m_strErrorText = "Error: Bad HTTP Response Header - " + strError;
        return false;
    }
    strError = ParseHeaderFields();
    if (!strError.IsEmpty())
    {
        m_strErrorText = "Error: Bad HTTP Header Fields";
        if (strError != NoLength)
            m_strErrorText += " - " + strError;
        return false;
    }
    return true;
}

bool CHttpResponse::ReadBody()
{
    if (m_bChunked)
        return ReadChunkedBody();
    if (m_iContentLength < 0)
        return FinishBody(false);
    // A body announced longer than the limit is not read at all.
    const uint32_t uLength = uint32_t(m_iContentLength);
    if (uLength > m_uMaxBodySize)
    {
        m_strErrorText = "Error: HTTP body too large";
        return FinishBody(false);
    }
    const uint32_t uRead = m_pReader->ReadBuffer(m_Body, uLength);
    return FinishBody(uRead == uLength);
}

bool CHttpResponse::ReadFramingLine(CString& _strLine)
{
    _strLine.Clear();
    uint8_t uByte = 0;
    while (m_pReader->PeekByte(uByte))
    {
        m_pReader->ReadChar();
        m_Body.PushBack(uByte);
        if (uByte == 10)
            return true;
        if (uByte != 13)
            _strLine.push_back(char(uByte));
        if (_strLine.size() > MaxFramingLine)
            return false;
    }
    return false;
}

bool CHttpResponse::ReadChunkedBody()
{
    // The body as it came, framing included (the reader gives it from after
    // the header block, as it read the socket before); the length line a
    // text/html answer has already given is the first chunk's size.
    CString strLine = m_strLengthLine;
    bool bHaveSize = !strLine.IsEmpty();
    for (;;)
    {
        if (!bHaveSize && !ReadFramingLine(strLine))
            return FinishBody(false);
        bHaveSize = false;
        char* pEnd = nullptr;
        const unsigned long uSize = std::strtoul(strLine.c_str(), &pEnd, 16);
        if (pEnd == strLine.c_str())
            return FinishBody(false);
        if (uSize == 0)
            break;
        if (uSize > m_uMaxBodySize || m_Body.GetSize() + uSize > m_uMaxBodySize)
        {
            m_strErrorText = "Error: HTTP body too large";
            return FinishBody(false);
        }
        // The chunk's bytes and the line end after them.
        if (m_pReader->ReadBuffer(m_Body, uint32_t(uSize)) != uSize || !ReadFramingLine(strLine))
            return FinishBody(false);
    }
    // Trailer fields up to the blank line.
    do
    {
        if (!ReadFramingLine(strLine))
            return FinishBody(false);
    } while (!strLine.IsEmpty());
    return FinishBody(true);
}

bool CHttpResponse::FinishBody(bool _bWhole)
{
    if (!_bWhole)
        m_Body.Clear();
    // The body in memory; the socket is no longer read.
    m_pReader = std::make_unique<CStreamReader>(m_Body);
    return _bWhole;
}

const std::vector<CString>& CHttpResponse::GetResponseHeaderNames()
{
    static const std::vector<CString> s_Names = {"WWW-Authenticate", "Vary",     "Server", "Retry-After",
                                                 "Proxy-Authenticate", "Location", "ETag", "Age",
                                                 "Accept-Ranges"};
    return s_Names;
}

const std::vector<CString>& CHttpResponse::GetEntityHeaderNames()
{
    static const std::vector<CString> s_Names = {"Last-Modified", "Expires",          "Content-Type",
                                                 "Content-Range", "Content-MD5",      "Content-Length",
                                                 "Content-Language", "Content-Encoding", "Allow"};
    return s_Names;
}
} // namespace Base
