#include "foundation/HttpResponse.h"

#include "foundation/Stream.h"

#include <climits>
#include <cstdlib>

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
    CString strLine = m_pReader->ReadLine();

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

bool CHttpResponse::ParseHeaderFields()
{
    m_iContentLength = -1;
    bool bFound = false;
    bool bHtml = false;
    for (CString strLine = m_pReader->ReadLine(); !strLine.IsEmpty(); strLine = m_pReader->ReadLine())
    {
        size_t uColon = strLine.find(':');
        std::string strName = strLine.substr(0, uColon);
        if (uColon == std::string::npos)
            continue;
        if (strName == "Content-Length")
        {
            m_iContentLength = ReadLength(strLine.c_str() + uColon + 1);
            bFound = true;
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
        m_iContentLength = ReadLength(m_pReader->ReadLine().c_str());
    return bFound;
}

bool CHttpResponse::ParseHeader()
{
    CString strError = ParseStatusLine();
    if (!strError.IsEmpty())
    {
        m_strErrorText = "Error: Bad HTTP Response Header - " + strError;
        return false;
    }
    if (!ParseHeaderFields())
    {
        m_strErrorText = "Error: Bad HTTP Header Fields";
        return false;
    }
    return true;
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
