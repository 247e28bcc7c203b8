#pragma once

// Game::CServiceManager: asks the game's web service two questions over HTTP
// form POSTs, synchronously inside the frame: whether it answers (Ping, the
// reply time) and whether a version of the game is up to date.
//
// Every failure (no host, no connection, no reply within the time-out, an
// unexpected reply) makes Ping answer -1 and IsGameUpToDate true: the game
// never waits on the service and never claims an update without an explicit
// "FALSE". With an empty host nothing is looked up and no socket is made. The
// time-out bounds the whole exchange (connection, request and reply).

#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>

namespace Base
{
class CNetworkManager;
}

namespace Game
{
class CServiceManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CServiceManager, Base::IUncopyable)

    static constexpr uint32_t DefaultTimeOut = 200;
    // The answer of a failed Ping.
    static constexpr uint32_t NoAnswer = 0xFFFFFFFFu;

    // The host is "name" or "name:port" (port 80 by default); empty switches
    // the service off. The network manager is not owned.
    CServiceManager(Base::CNetworkManager* _pNetworkManager, const Base::CString& _strHostName,
                    const Base::CString& _strServicePath);
    ~CServiceManager() override = default;

    void SetTimeOut(uint32_t _uMilliseconds) { m_uTimeOut = _uMilliseconds; }
    uint32_t GetTimeOut() const { return m_uTimeOut; }
    const Base::CString& GetHostName() const { return m_strHostName; }

    // Posts "Function=Ping"; the reply time in milliseconds when the reply's
    // first word is exactly "Pong", else NoAnswer. NoAnswer as the argument
    // means the manager's own time-out.
    uint32_t Ping(uint32_t _uTimeOut = NoAnswer);
    // Posts "Function=IsGameUpToDate&Version=<version>"; false only when the
    // reply's first word is "FALSE" in any letter case. Logs one Information
    // line, "Update check of version <version>: <outcome>; the game counts as
    // up to date" (or "; an update is available"), the outcome what came back
    // ("<host> answered "<first word>" in <n> ms") or why nothing did ("no
    // service host is set", "no connection to <host>", "no whole reply from
    // <host> within <n> ms", "the reply of <host> was refused: <reason>",
    // "<host> replied with the status <code>"); the service's text is shown
    // as printable ASCII, 40 characters at most.
    bool IsGameUpToDate(const Base::CString& _strVersion);

private:
    // Posts the form; true with the reply's first word and the reply time when
    // a whole reply with a well-formed header and the status 200 came in time.
    // The outcome says what came back or why nothing did, for the log.
    bool Ask(uint32_t _uTimeOut, const char* _pFunction, const Base::CString* _pVersion, Base::CString& _strWord,
             int& _iElapsed, Base::CString& _strOutcome) const;

    uint32_t m_uTimeOut = DefaultTimeOut;
    Base::CString m_strHostName;
    Base::CString m_strServicePath;
    Base::CNetworkManager* m_pNetworkManager;
};
} // namespace Game
