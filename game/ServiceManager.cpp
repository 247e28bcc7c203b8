/*
 * Turns each question to the service into one blocking HTTP exchange and judges the reply by its
 * first word. Ping and IsGameUpToDate both go through Ask, which connects, posts the form and
 * hands back the word, the reply time and a sentence describing the outcome. Each caller then
 * applies its own fallback when Ask returns false. The word is compared in its raw form, while
 * text from outside passes through Printable before it enters the outcome. No connection or reply
 * is kept between calls.
 */
#include "game/ServiceManager.h"

#include "foundation/HttpClient.h"
#include "foundation/Conversions.h"
#include "foundation/HttpResponse.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <vector>

namespace Game
{
namespace
{
// The most of a reply body that is read for its first word.
constexpr uint32_t MaxBodyRead = 1024;
// The longest reply body taken at all: a longer one is no answer.
constexpr uint32_t MaxBodySize = 4096;

// A text from the service as the log shows it: printable ASCII, cut after
// _uMax characters.
Base::CString Printable(const Base::CString& _strText, size_t _uMax = 40)
{
    Base::CString strShown;
    for (size_t i = 0; i < _strText.size() && i < _uMax; ++i)
    {
        // Without the cast, bytes from 0x80 up would be negative where char is signed. Line breaks
        // fall outside the range as well, so a reply cannot split the log line.
        const unsigned char c = static_cast<unsigned char>(_strText[i]);
        strShown += char(c >= 0x20 && c < 0x7F ? c : '?');
    }
    // The dots come on top of the limit: with a limit of 40, a text of 50 characters is shown as
    // 43, and one of exactly 40 is shown whole.
    return _strText.size() > _uMax ? strShown + "..." : strShown;
}

// Skips leading white space and stops at the next white space or NUL: " Pong\r\n" gives "Pong",
// and an empty or blank text gives an empty word.
Base::CString FirstWord(const Base::CString& _strText)
{
    size_t uStart = 0;
    while (uStart < _strText.size() && std::isspace(static_cast<unsigned char>(_strText[uStart])))
        ++uStart;
    size_t uEnd = uStart;
    while (uEnd < _strText.size() && _strText[uEnd] != '\0' &&
           !std::isspace(static_cast<unsigned char>(_strText[uEnd])))
        ++uEnd;
    return Base::CString(_strText.substr(uStart, uEnd - uStart));
}
} // namespace

CServiceManager::CServiceManager(Base::CNetworkManager* _pNetworkManager, const Base::CString& _strHostName,
                                 const Base::CString& _strServicePath)
    : m_strHostName(_strHostName), m_strServicePath(_strServicePath), m_pNetworkManager(_pNetworkManager)
{
}

bool CServiceManager::Ask(uint32_t _uTimeOut, const char* _pFunction, const Base::CString* _pVersion,
                          Base::CString& _strWord, int& _iElapsed, Base::CString& _strOutcome) const
{
    if (m_strHostName.IsEmpty() || !m_pNetworkManager)
    {
        _strOutcome = "no service host is set";
        return false;
    }
    Base::CHttpClient client(m_pNetworkManager);
    // The clamp keeps a large unsigned time-out from turning negative in the cast: 3000000000
    // becomes 2147483647.
    client.SetTimeOut(int(std::min<uint32_t>(_uTimeOut, INT_MAX)));
    // One request on the connection, of which only the first word counts.
    client.SetCloseAfterAnswer(true);
    client.SetMaxBodySize(MaxBodySize);
    if (!client.Connect(m_strHostName))
    {
        _strOutcome = "no connection to " + Printable(m_strHostName);
        return false;
    }

    // Names and values are matched by index, so both lists must grow together.
    std::vector<Base::CString> keys{"Function"};
    std::vector<Base::CString> values{_pFunction};
    if (_pVersion)
    {
        keys.push_back("Version");
        values.push_back(*_pVersion);
    }
    std::unique_ptr<Base::CHttpResponse> pResponse;
    client.Post(pResponse, m_strServicePath, keys, values);
    // Only a whole reply with the status 200 is the service answering (a
    // redirection or a server error whose body reads "Pong" is not).
    bool bAnswered = pResponse && !pResponse->HasTimedOut() && pResponse->GetElapsed() >= 0 &&
                     pResponse->GetErrorText().IsEmpty() && pResponse->GetStatusCode() == 200;
    // The output word and time are written only in this branch; on failure the caller's values
    // stay. The later branches may dereference the reply because the first of them has already
    // taken the null case.
    if (bAnswered)
    {
        _iElapsed = pResponse->GetElapsed();
        // With a known length at most MaxBodyRead bytes are read, so a body of 3000 bytes is
        // judged by its first 1024. A negative length gives no size to read, so a single word is
        // taken from the reader instead.
        const int iLength = pResponse->GetContentLength();
        _strWord = iLength >= 0 ? FirstWord(pResponse->GetReader().Read(std::min<uint32_t>(uint32_t(iLength), MaxBodyRead)))
                                : FirstWord(pResponse->GetReader().ReadWord());
        _strOutcome = Printable(m_strHostName) + " answered \"" + Printable(_strWord) + "\" in " +
                      Base::ConvertToString(int32_t(_iElapsed)) + " ms";
    }
    else if (!pResponse || pResponse->HasTimedOut() || pResponse->GetElapsed() < 0)
        _strOutcome = "no whole reply from " + Printable(m_strHostName) + " within " +
                      Base::ConvertToString(_uTimeOut) + " ms";
    else if (!pResponse->GetErrorText().IsEmpty())
        _strOutcome = "the reply of " + Printable(m_strHostName) + " was refused: " +
                      Printable(pResponse->GetErrorText(), 120);
    else
        _strOutcome = Printable(m_strHostName) + " replied with the status " +
                      Base::ConvertToString(int32_t(pResponse->GetStatusCode()));
    pResponse.reset();
    client.Disconnect();
    return bAnswered;
}

uint32_t CServiceManager::Ping(uint32_t _uTimeOut)
{
    const uint32_t uTimeOut = _uTimeOut == NoAnswer ? m_uTimeOut : _uTimeOut;
    Base::CString strWord;
    int iElapsed = -1;
    Base::CString strOutcome;
    // The comparison is case-sensitive, so "pong" counts as no answer. Ask succeeds only with an
    // elapsed time of 0 or more, so the cast below cannot produce NoAnswer by accident. The
    // outcome text is dropped here: Ping logs nothing itself.
    if (!Ask(uTimeOut, "Ping", nullptr, strWord, iElapsed, strOutcome) || strWord != "Pong")
        return NoAnswer;
    return uint32_t(iElapsed);
}

bool CServiceManager::IsGameUpToDate(const Base::CString& _strVersion)
{
    Base::CString strWord;
    int iElapsed = -1;
    Base::CString strOutcome;
    // Starts as true so that a failed Ask leaves the game up to date.
    bool bUpToDate = true;
    if (Ask(m_uTimeOut, "IsGameUpToDate", &_strVersion, strWord, iElapsed, strOutcome))
    {
        Base::CString strUpper = strWord;
        std::transform(strUpper.begin(), strUpper.end(), strUpper.begin(),
                       [](char _c) { return char(std::toupper(static_cast<unsigned char>(_c))); });
        // "FALSE" read as a boolean is false; any other word leaves the game up to date.
        bUpToDate = strUpper != "FALSE";
    }
    Base::CLogger::GetInstance().Log("Update check of version " + Printable(_strVersion) + ": " + strOutcome +
                                         (bUpToDate ? "; the game counts as up to date" : "; an update is available"),
                                     Base::LogLevel::Information);
    return bUpToDate;
}
} // namespace Game
