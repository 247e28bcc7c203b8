/*
 * Checks the HTTP response parser, the client that posts and gets through it, and the socket below
 * them. Parser tests feed fixed bytes from memory; the others talk to a loopback server that plays
 * a scripted scenario. A client test connects, sends a request, examines the response, then
 * destroys the response, disconnects, and asks the server what it received. A response may still
 * be reading from the client's socket, so it has to go before the connection does unless its body
 * is already in memory. Failures show up as a timed-out flag, an error text, or both, and tests
 * check which.
 */
#include "foundation/Buffer.h"
#include "foundation/Clock.h"
#include "foundation/HttpClient.h"
#include "foundation/HttpResponse.h"
#include "foundation/PosixNetworkManager.h"
#include "foundation/PosixSocket.h"

#include "tests/support/LoopbackServer.h"
#include "tests/support/CheckFailure.h"

#include <chrono>
#include <climits>
#include <csignal>
#include <ctime>
#include <future>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

using TestSupport::CLoopbackServer;

namespace
{
// A stream over fixed bytes, for the parser.
class CFixedStream : public Base::CStream
{
    ZK_DECLARE_TYPE(CFixedStream, Base::CStream)

    explicit CFixedStream(std::string _strData) : m_strData(std::move(_strData)) {}
    uint32_t GetSize() const override { return uint32_t(m_strData.size()); }
    // The parser reads and does not write, so a write that takes nothing is enough here.
    uint32_t Write(const Base::CBuffer&) override { return 0; }
    void Read(Base::CBuffer& _Destination, uint32_t _uOffset, uint32_t _uLength) override
    {
        // The offset is compared first because the subtraction is unsigned and would wrap to a
        // huge count past the end. With 10 bytes, offset 8 and length 5, the result is min(5, 2) =
        // 2.
        uint32_t uCount = _uOffset >= m_strData.size() ? 0 : std::min<uint32_t>(_uLength, GetSize() - _uOffset);
        _Destination.Assign(m_strData.data() + _uOffset, uCount);
    }
    bool IsReadable() const override { return true; }

    std::string m_strData;
};

// A time-out that an exchange here reaches only when it waits for it: one that
// ends at once, or at the server's close, ends far sooner on any machine,
// however loaded. Where a test needs an exchange to reach its own (short)
// time-out, the server holds it past that (WaitForStop until destroyed) and
// the test asks whether the server still held it as the client gave up
// (IsInScenario): no bound on the clock's time there but the lower one.
constexpr int LongTimeOut = 60000;

// Uses the steady clock, so setting the system time during a test does not distort the measured
// wait.
int64_t MillisecondsSince(std::chrono::steady_clock::time_point _Start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _Start).count();
}

// Answers with the given text after reading the request, then closes.
CLoopbackServer::Scenario Answer(std::string _strAnswer)
{
    // The text is captured by value, because the scenario runs later, when the caller's string may
    // be gone.
    return [_strAnswer](CLoopbackServer&, int _iConnection, const std::string&) {
        CLoopbackServer::SendAll(_iConnection, _strAnswer);
    };
}

// Written without a leading slash, which the client puts in front when it builds the request line.
const std::string ServicePath = "games/vun/services/vunservice.php";

// Most cases talk to one loopback server through m_Client; the client goes
// before its server, as locals declared in that order would.
class HttpClientTest : public testing::Test
{
protected:
    // Starts a server playing the scenario and connects m_Client to it with
    // the time-out (the client and server of before go first). Use under
    // ASSERT_TRUE.
    bool Connect(CLoopbackServer::Scenario _Scenario, int _iTimeOut)
    {
        m_Client.Disconnect();
        // Ends the old server before the new one is built. The assignment below would construct
        // the new server first and destroy the old one afterwards.
        m_pServer.reset();
        m_pServer = std::make_unique<CLoopbackServer>(std::move(_Scenario));
        // Set before connecting, so that the limit covers the connect as well as the requests that
        // follow.
        m_Client.SetTimeOut(_iTimeOut);
        return m_Client.Connect(m_pServer->GetHost());
    }
    // The service's ping function, posted by m_Client.
    void PostPing(std::unique_ptr<Base::CHttpResponse>& _pResponse)
    {
        m_Client.Post(_pResponse, ServicePath, {"Function"}, {"Ping"});
    }

    // Declared first and therefore destroyed last: m_Client is given this object's address and
    // must not outlive it.
    Base::CPosixNetworkManager m_Manager;
    std::unique_ptr<CLoopbackServer> m_pServer;
    Base::CHttpClient m_Client{&m_Manager};
};
} // namespace

TEST(HttpResponseTest, StatusLines)
{
    struct SCase
    {
        const char* pStatusLine;
        int iMajor, iMinor, iCode;
        const char* pReason;
        const char* pError;
    };
    // Parts read before the fault keep their values. "HTTP/1.1 20 OK" still reports version 1.1
    // with code 0, while a malformed version leaves all three numbers at 0.
    const SCase Cases[] = {
        {"HTTP/1.1 200 OK", 1, 1, 200, "OK", ""},
        {"HTTP/1.0 404 Not Found", 1, 0, 404, "Not Found", ""},
        {"HTTP/1.1 20 OK", 1, 1, 0, "", "Error: Bad HTTP Response Header - Ill formed status code"},
        {"HTTP/1.1 2000 OK", 1, 1, 0, "", "Error: Bad HTTP Response Header - Ill formed status code"},
        {"HTTP1.1 200 OK", 0, 0, 0, "", "Error: Bad HTTP Response Header - Ill formed version string"},
        {"HTTP/11 200 OK", 0, 0, 0, "", "Error: Bad HTTP Response Header - Ill formed version string"},
        {"", 0, 0, 0, "", "Error: Bad HTTP Response Header - Ill formed version string"},
    };
    for (const SCase& Case : Cases)
    {
        // A valid field and a body follow the line under test, so a failure can come from the
        // status line alone.
        CFixedStream Stream(std::string(Case.pStatusLine) + "\r\nContent-Length: 4\r\n\r\nbody");
        Base::CHttpResponse Response(&Stream);
        EXPECT_EQ(Response.ParseHeader(), std::string(Case.pError).empty()) << Case.pStatusLine;
        EXPECT_EQ(Response.GetErrorText(), Case.pError) << Case.pStatusLine;
        EXPECT_EQ(Response.GetMajorVersion(), Case.iMajor) << Case.pStatusLine;
        EXPECT_EQ(Response.GetMinorVersion(), Case.iMinor) << Case.pStatusLine;
        EXPECT_EQ(Response.GetStatusCode(), Case.iCode) << Case.pStatusLine;
        EXPECT_EQ(Response.GetReasonPhrase(), Case.pReason) << Case.pStatusLine;
    }
}

TEST(HttpResponseTest, HeaderFields)
{
    struct SCase
    {
        const char* pFields;
        bool bParsed;
        int iContentLength;
        const char* pNextWord;
    };
    // A content length of -1 means that none was found. The next word shows where parsing stopped:
    // the line with the 4 is used up as the length, so the reader continues at "Pong" and not at
    // the number.
    const SCase Cases[] = {
        {"Server: test\r\nContent-Length: 5\r\n\r\nFALSE", true, 5, "FALSE"},
        // A text/html answer without a length carries it on the next line.
        {"Content-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nPong\r\n0\r\n\r\n", true, 4, "Pong"},
        {"Content-Type: text/html\r\nContent-Length: 7\r\n\r\nPong ok", true, 7, "Pong"},
        // A length beyond the field's range stays at its maximum, never negative.
        {"Content-Length: 99999999999\r\n\r\nbig", true, INT_MAX, "big"},
        {"Content-Type: text/html\r\n\r\n4294967297\r\nbig", true, INT_MAX, "big"},
        // The comparison is exact, and names are case-sensitive.
        {"Content-Type: text/html; charset=UTF-8\r\n\r\nPong", false, -1, "Pong"},
        {"content-length: 4\r\n\r\nPong", false, -1, "Pong"},
        {"\r\nPong", false, -1, "Pong"},
    };
    for (const SCase& Case : Cases)
    {
        CFixedStream Stream(std::string("HTTP/1.1 200 OK\r\n") + Case.pFields);
        Base::CHttpResponse Response(&Stream);
        EXPECT_EQ(Response.ParseHeader(), Case.bParsed) << Case.pFields;
        EXPECT_EQ(Response.GetErrorText(), Case.bParsed ? "" : "Error: Bad HTTP Header Fields") << Case.pFields;
        EXPECT_EQ(Response.GetContentLength(), Case.iContentLength) << Case.pFields;
        EXPECT_EQ(Response.GetReader().ReadWord(), Case.pNextWord) << Case.pFields;
    }
    // Callers may index these lists, so their order matters as well as their size; Content-Length
    // sits at index 5 of the entity names.
    EXPECT_EQ(Base::CHttpResponse::GetResponseHeaderNames().size(), 9u);
    EXPECT_EQ(Base::CHttpResponse::GetEntityHeaderNames()[5], "Content-Length");
}

TEST(HttpResponseTest, LinesAndFieldsHaveABound)
{
    // 99 fields, so that a Content-Length after them is the 100th and still accepted, while one
    // more in between brings the total to 101 and fails.
    const std::string strFields99 = []
    {
        std::string strFields;
        for (int i = 0; i < 99; ++i)
            strFields += "X-" + std::to_string(i) + ": v\r\n";
        return strFields;
    }();
    // "X-Long: " takes 8 characters, so this value fills a line exactly to the limit; the case
    // with one more "a" goes over it by one.
    const std::string strLong(Base::CHttpResponse::MaxLineLength - 8, 'a');
    // "HTTP/1.1 200 " is 13 characters long. A reason of MaxLineLength - 13 therefore just fits,
    // and one of MaxLineLength - 12 is a character too long. The line break is not counted.
    const struct
    {
        std::string strReply;
        const char* pError;
    } Cases[] = {
        {"HTTP/1.1 200 " + std::string(Base::CHttpResponse::MaxLineLength - 13, 'O') +
             "\r\nContent-Length: 0\r\n\r\n",
         ""},
        {"HTTP/1.1 200 " + std::string(Base::CHttpResponse::MaxLineLength - 12, 'O') +
             "\r\nContent-Length: 0\r\n\r\n",
         "Error: Bad HTTP Response Header - Line too long"},
        {"HTTP/1.1 200 OK\r\nX-Long: " + strLong + "\r\nContent-Length: 0\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\nX-Long: " + strLong + "a\r\nContent-Length: 0\r\n\r\n",
         "Error: Bad HTTP Header Fields - Line too long"},
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + std::string(9000, '4') + "\r\n",
         "Error: Bad HTTP Header Fields - Line too long"},
        {"HTTP/1.1 200 OK\r\n" + strFields99 + "Content-Length: 0\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\n" + strFields99 + "X-100: v\r\nContent-Length: 0\r\n\r\n",
         "Error: Bad HTTP Header Fields - More than 100 fields"},
    };
    for (const auto& Case : Cases)
    {
        CFixedStream Stream(Case.strReply);
        Base::CHttpResponse Response(&Stream);
        EXPECT_EQ(Response.ParseHeader(), std::string(Case.pError).empty()) << Case.pError;
        EXPECT_EQ(Response.GetErrorText(), Case.pError);
    }
}

TEST(HttpResponseTest, AResponseOverNothingIsAtItsEnd)
{
    // Without a stream the response reads as ended instead of failing. It does not count as timed
    // out by itself, and the elapsed time of -1 means that no answer has been timed.
    Base::CHttpResponse Response(nullptr);
    EXPECT_FALSE(Response.HasTimedOut());
    EXPECT_EQ(Response.GetElapsed(), -1);
    EXPECT_FALSE(Response.ParseHeader());
    EXPECT_TRUE(Response.GetReader().IsEndOfStream());
}

TEST(HttpClientEncodingTest, FormValuesArePercentEncoded)
{
    // Letters, digits and "-_.~" pass unchanged; other bytes become % and two upper-case hex
    // digits. Encoding "&" and "=" keeps a value from adding keys of its own, and a space becomes
    // %20, not "+". The byte E9 may be negative as a char, so it has to be treated as unsigned to
    // give two digits.
    const std::pair<const char*, const char*> Cases[] = {
        {"Ping", "Ping"},
        {"1.0.1", "1.0.1"},
        {"IsGameUpToDate", "IsGameUpToDate"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"x\r\ny", "x%0D%0Ay"},
        {"\xE9-_.~", "%E9-_.~"},
        {"", ""},
    };
    for (const auto& [pValue, pEncoded] : Cases)
        EXPECT_EQ(Base::CHttpClient::EncodeFormValue(pValue), pEncoded) << pValue;
}

TEST_F(HttpClientTest, PostSendsTheExactRequestAndReadsTheAnswer)
{
    ASSERT_TRUE(Connect(Answer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nFALSE"), LongTimeOut));

    std::unique_ptr<Base::CHttpResponse> pResponse;
    Base::CHttpResponse* pResult =
        m_Client.Post(pResponse, ServicePath, {"Function", "Version"}, {"IsGameUpToDate", "1.0.1"});
    // The returned pointer is a convenience; ownership lies with the unique_ptr passed in, so the
    // raw one must not be deleted or used after a reset.
    ASSERT_EQ(pResult, pResponse.get());
    EXPECT_FALSE(pResponse->HasTimedOut());
    // An answered request has an elapsed time of 0 or more; -1 is kept for one that got no
    // complete answer.
    EXPECT_GE(pResponse->GetElapsed(), 0);
    EXPECT_LT(pResponse->GetElapsed(), LongTimeOut);
    EXPECT_EQ(pResponse->GetErrorText(), "");
    EXPECT_EQ(pResponse->GetStatusCode(), 200);
    EXPECT_EQ(pResponse->GetContentLength(), 5);
    EXPECT_EQ(pResponse->GetReader().ReadWord(), "FALSE");
    pResponse.reset();
    m_Client.Disconnect();

    // The comparison is byte for byte, including the missing space after "Content-Type:". The
    // length is that of the encoded body: "Function=IsGameUpToDate" is 23, "&" is 1 and
    // "Version=1.0.1" is 13, together 37.
    EXPECT_EQ(m_pServer->TakeRequest(), "POST /games/vun/services/vunservice.php HTTP/1.1\r\n"
                                        "Host: " + m_pServer->GetHost() + "\r\n"
                                        "Content-Length: 37\r\n"
                                        "Content-Type:application/x-www-form-urlencoded\r\n"
                                        "\r\n"
                                        "Function=IsGameUpToDate&Version=1.0.1");
}

TEST_F(HttpClientTest, APostWithoutKeysSendsAnEmptyBody)
{
    ASSERT_TRUE(Connect(Answer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), LongTimeOut));
    std::unique_ptr<Base::CHttpResponse> pResponse;
    // With no pairs to send, the request still announces a length of 0, so the server knows that
    // no body follows.
    m_Client.Post(pResponse, "p", {}, {});
    EXPECT_FALSE(pResponse->HasTimedOut());
    pResponse.reset();
    m_Client.Disconnect();
    EXPECT_EQ(m_pServer->TakeRequest(), "POST /p HTTP/1.1\r\nHost: " + m_pServer->GetHost() +
                                            "\r\nContent-Length: 0\r\n"
                                            "Content-Type:application/x-www-form-urlencoded\r\n\r\n");
    // The client is disconnected by now, yet the mismatch is still reported: the lists are checked
    // whether or not there is a connection.
    EXPECT_CHECK_FAILS(m_Client.Post(pResponse, "p", {"a"}, {}), "as many values as keys");
}

TEST_F(HttpClientTest, GetSendsTheExactRequest)
{
    ASSERT_TRUE(Connect(Answer("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n"), LongTimeOut));
    std::unique_ptr<Base::CHttpResponse> pResponse;
    m_Client.Get(pResponse, "index.html");
    // A 404 is an answer like others as far as the exchange goes. Callers have to look at the
    // status code to tell it from success.
    EXPECT_FALSE(pResponse->HasTimedOut());
    EXPECT_EQ(pResponse->GetStatusCode(), 404);
    EXPECT_EQ(pResponse->GetReasonPhrase(), "Not Found");
    pResponse.reset();
    m_Client.Disconnect();
    // A GET has no body and sends no length; the blank line ends the request.
    EXPECT_EQ(m_pServer->TakeRequest(),
              "GET /index.html HTTP/1.1\r\nHost: " + m_pServer->GetHost() + "\r\n\r\n");
}

TEST_F(HttpClientTest, AChunkedHtmlAnswerGivesItsFirstWord)
{
    ASSERT_TRUE(Connect(Answer("HTTP/1.1 200 OK\r\nDate: today\r\nContent-Type: text/html\r\n"
                               "Transfer-Encoding: chunked\r\n\r\n4\r\nPong\r\n0\r\n\r\n"),
                        LongTimeOut));
    std::unique_ptr<Base::CHttpResponse> pResponse;
    PostPing(pResponse);
    EXPECT_FALSE(pResponse->HasTimedOut());
    // This is the size of the first chunk, taken from the line after the header, and not the
    // length of the whole body.
    EXPECT_EQ(pResponse->GetContentLength(), 4);
    EXPECT_EQ(pResponse->GetReader().ReadWord(), "Pong");
    // The rest of the body reads to its end without waiting for more.
    auto Start = std::chrono::steady_clock::now();
    // The returned text is left unchecked; what matters is that the reader reaches the end without
    // sitting out the time-out.
    pResponse->GetReader().ReadAll();
    EXPECT_LT(MillisecondsSince(Start), LongTimeOut);
    EXPECT_TRUE(pResponse->GetReader().IsEndOfStream());
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOut)
{
    ASSERT_TRUE(
        Connect([](CLoopbackServer& _Server, int, const std::string&) { _Server.WaitForStop(); }, 800));
    std::unique_ptr<Base::CHttpResponse> pResponse;
    auto Start = std::chrono::steady_clock::now();
    PostPing(pResponse);
    int64_t iWaited = MillisecondsSince(Start);
    EXPECT_TRUE(pResponse->HasTimedOut());
    EXPECT_EQ(pResponse->GetElapsed(), -1);
    // The lower bound leaves 100 ms below the 800 ms limit for rounding between the two clocks.
    EXPECT_GE(iWaited, 700);
    EXPECT_TRUE(m_pServer->IsInScenario()) << "the client waited for the server to let go";
}

TEST_F(HttpClientTest, ATimeOutOfZeroAlwaysTimesOut)
{
    // Connects with a workable limit and lowers it to zero afterwards, so that the post alone runs
    // under the zero.
    ASSERT_TRUE(Connect(Answer("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nPong"), 1000));
    // Let the answer be there already.
    m_Client.SetTimeOut(0);
    std::unique_ptr<Base::CHttpResponse> pResponse;
    PostPing(pResponse);
    // Even an answer that has already arrived must not be accepted: zero leaves no time in which
    // it could count.
    EXPECT_TRUE(pResponse->HasTimedOut());
    EXPECT_EQ(pResponse->GetElapsed(), -1);
}

TEST_F(HttpClientTest, ATricklingServerCannotHoldTheClientBeyondItsTimeOut)
{
    ASSERT_TRUE(Connect(
        [](CLoopbackServer& _Server, int _iConnection, const std::string&)
        {
            CLoopbackServer::SendAll(_iConnection, "HTTP/1.1 200 OK\r\nX-Slow: ");
            // WaitForStop(50) is both the pause between bytes and the signal to stop. The number
            // of rounds keeps the scenario to about HangLimit in total, so a client that read on
            // for good could not hang the test.
            for (int i = 0; i < CLoopbackServer::HangLimit / 50 && !_Server.WaitForStop(50); ++i)
                CLoopbackServer::SendAll(_iConnection, "a");
        },
        600));
    std::unique_ptr<Base::CHttpResponse> pResponse;
    PostPing(pResponse);
    // A byte comes about every 50 ms, well inside the 600 ms. A limit that began anew with each
    // read would not run out; one deadline for the whole exchange does.
    pResponse->GetReader().ReadAll();
    EXPECT_FALSE(pResponse->HasTimedOut()) << "the first bytes came in time";
    // The deadline cuts the X-Slow line short, so the failure appears as a bad header and not as a
    // time-out.
    EXPECT_EQ(pResponse->GetErrorText(), "Error: Bad HTTP Header Fields");
    EXPECT_TRUE(m_pServer->IsInScenario()) << "the client read the trickle to its end";
}

TEST_F(HttpClientTest, ALineThatNeverEndsFailsTheReplyAtOnce)
{
    const struct
    {
        const char* pStart;
        const char* pError;
    } Cases[] = {
        {"HTTP/1.1 200 ", "Error: Bad HTTP Response Header - Line too long"},
        {"HTTP/1.1 200 OK\r\nX-Long: ", "Error: Bad HTTP Header Fields - Line too long"},
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n",
         "Error: Bad HTTP Header Fields - Line too long"},
    };
    for (const auto& Case : Cases)
    {
        // The line goes on as fast as the connection takes it, until the client lets go.
        const std::string strStart = Case.pStart;
        ASSERT_TRUE(Connect(
            [strStart](CLoopbackServer& _Server, int _iConnection, const std::string&)
            {
                // Digits suit all three places, including the line that holds a length, so the
                // excess length of the line is the reason for failing and not a wrong character.
                const std::string strChunk(64 * 1024, '7');
                std::string strData = strStart + strChunk;
                // WaitForStop(0) asks without waiting. When the client closes, send fails and the
                // loop ends; MSG_NOSIGNAL makes that an error return instead of a SIGPIPE that
                // would kill the test program.
                while (!_Server.WaitForStop(0) &&
                       send(_iConnection, strData.data(), strData.size(), MSG_NOSIGNAL) > 0)
                    strData = strChunk;
            },
            LongTimeOut));
        // The peak memory of a process does not fall, so the difference between the two readings
        // is what the post added. The server shares the process, and its buffers count too.
        rusage Before{};
        getrusage(RUSAGE_SELF, &Before);
        std::unique_ptr<Base::CHttpResponse> pResponse;
        auto Start = std::chrono::steady_clock::now();
        PostPing(pResponse);
        const int64_t iWaited = MillisecondsSince(Start);
        rusage After{};
        getrusage(RUSAGE_SELF, &After);
        // Failed on the line's length, not at the time-out.
        EXPECT_FALSE(pResponse->HasTimedOut()) << Case.pStart;
        EXPECT_EQ(pResponse->GetErrorText(), Case.pError) << Case.pStart;
        EXPECT_LT(iWaited, LongTimeOut) << Case.pStart;
        // Linux gives ru_maxrss in KiB, so the limit is 32 MiB. A client that kept storing the
        // endless line would soon pass it.
        EXPECT_LT(After.ru_maxrss - Before.ru_maxrss, 32 * 1024) << Case.pStart;
        // The next round's Connect disconnects m_Client, which is a failed check while a response
        // still reads from the socket.
        pResponse.reset();
    }
}

TEST_F(HttpClientTest, ABodyCutShortIsNeverHandedOverWhole)
{
    struct SCase
    {
        const char* pName;
        std::string strHeader;
        // Body bytes sent, then: close at once (true) or stay silent.
        std::string strBody;
        bool bClose;
        int iTimeOut;
        bool bWhole;
    };
    // 3 << 20 is 3145728, the very length announced in the headers below.
    const std::string strBig(3u << 20, 'b');
    // In the chunked case the whole of "Pong" arrives, but the closing chunk of size 0 does not,
    // so the body is still incomplete. In the last case the server keeps the connection open after
    // the final byte, so the client must stop by count and not wait for a close.
    const SCase Cases[] = {
        {"closed early", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", "Po", true, LongTimeOut, false},
        {"cut by the time-out", "HTTP/1.1 200 OK\r\nContent-Length: 3145728\r\n\r\n", strBig.substr(0, 1000),
         false, 400, false},
        {"last chunk missing", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n",
         "4\r\nPong\r\n", false, 400, false},
        {"whole", "HTTP/1.1 200 OK\r\nContent-Length: 3145728\r\n\r\n", strBig, false, LongTimeOut, true},
    };
    for (const SCase& Case : Cases)
    {
        // By value: the last case's server lives on, with the fixture, past the table.
        const CLoopbackServer::Scenario Play =
            [Case](CLoopbackServer& _Server, int _iConnection, const std::string&)
        {
            CLoopbackServer::SendAll(_iConnection, Case.strHeader + Case.strBody);
            // Holding the connection open without sending is what separates a silent server from
            // one that closes; returning would close it.
            if (!Case.bClose)
                _Server.WaitForStop();
        };
        ASSERT_TRUE(Connect(Play, Case.iTimeOut)) << Case.pName;
        // Lives for one round of the loop, so it is gone before the next Connect disconnects the
        // client.
        std::unique_ptr<Base::CHttpResponse> pResponse;
        auto Start = std::chrono::steady_clock::now();
        PostPing(pResponse);
        const int64_t iWaited = MillisecondsSince(Start);
        // The flag also covers a body cut off by an early close, long before the time-out. It
        // means that no complete answer came, not that the time ran out.
        EXPECT_EQ(pResponse->HasTimedOut(), !Case.bWhole) << Case.pName;
        if (Case.bWhole)
        {
            EXPECT_EQ(pResponse->GetReader().ReadAll().size(), strBig.size()) << Case.pName;
            continue;
        }
        EXPECT_EQ(pResponse->GetElapsed(), -1) << Case.pName;
        // The bytes that did arrive are withheld, so a caller that overlooks the flag cannot take
        // a part for the whole.
        EXPECT_EQ(pResponse->GetReader().ReadAll(), "") << Case.pName;
        if (Case.bClose)
        {
            EXPECT_LT(iWaited, Case.iTimeOut) << Case.pName << ": ends at the close";
        }
        else
        {
            // Allows 50 ms for rounding: with a time-out of 400 the wait must last at least 350
            // ms.
            EXPECT_GE(iWaited, Case.iTimeOut - 50) << Case.pName << ": waits for the rest up to its deadline";
            EXPECT_TRUE(m_pServer->IsInScenario()) << Case.pName << ": and no longer";
        }
    }
}

TEST_F(HttpClientTest, AContentLengthOverTheLimitIsRefusedAtOnceWithoutAllocatingIt)
{
    ASSERT_TRUE(Connect(
        [](CLoopbackServer& _Server, int _iConnection, const std::string&)
        {
            CLoopbackServer::SendAll(_iConnection,
                                     "HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\nabc");
            // The server keeps the connection open, so an early return must come from the client's
            // own refusal and not from a close.
            _Server.WaitForStop();
        },
        LongTimeOut));
    // Read before the post, so that the growth in peak memory can be set against the 2 GiB
    // announced; the limit at the end is 256 * 1024 KiB, or 256 MiB.
    rusage Before{};
    getrusage(RUSAGE_SELF, &Before);
    std::unique_ptr<Base::CHttpResponse> pResponse;
    auto Start = std::chrono::steady_clock::now();
    PostPing(pResponse);
    const int64_t iWaited = MillisecondsSince(Start);
    rusage After{};
    getrusage(RUSAGE_SELF, &After);
    EXPECT_TRUE(pResponse->HasTimedOut());
    // 2147483648 is one more than a 32-bit int holds, so the stored length stops at INT_MAX. The
    // size limit must act on that value and not on a negative one.
    EXPECT_EQ(pResponse->GetContentLength(), INT_MAX);
    EXPECT_EQ(pResponse->GetErrorText(), "Error: HTTP body too large");
    EXPECT_LT(iWaited, LongTimeOut);
    // Kilobytes of peak memory: nothing near the announced size was touched.
    EXPECT_LT(After.ru_maxrss - Before.ru_maxrss, 256 * 1024);
}

TEST_F(HttpClientTest, EachRequestOfAKeptConnectionHasItsOwnTimeOut)
{
    ASSERT_TRUE(Connect(
        [](CLoopbackServer&, int _iConnection, const std::string&)
        {
            const std::string strAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nPong";
            CLoopbackServer::SendAll(_iConnection, strAnswer);
            // The first request was read before the scenario began, so this reads the second on
            // the same connection. An empty result means that the client has gone, and nothing
            // more is sent.
            if (!CLoopbackServer::ReadRequest(_iConnection).empty())
                CLoopbackServer::SendAll(_iConnection, strAnswer);
        },
        1500));
    // The second request starts past the first one's deadline; each answer
    // comes in a small part of its time-out, on any machine.
    for (int i = 0; i < 2; ++i)
    {
        // 2000 ms is more than the 1500 ms time-out, so a deadline left over from the first
        // request would have passed before the second is sent.
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        std::unique_ptr<Base::CHttpResponse> pResponse;
        PostPing(pResponse);
        EXPECT_FALSE(pResponse->HasTimedOut()) << "request " << i;
        EXPECT_GE(pResponse->GetElapsed(), 0) << "request " << i;
        EXPECT_EQ(pResponse->GetReader().ReadWord(), "Pong") << "request " << i;
    }
}

TEST_F(HttpClientTest, AFirstByteOfZeroIsDataNotAWait)
{
    ASSERT_TRUE(Connect(
        [](CLoopbackServer& _Server, int _iConnection, const std::string&)
        {
            // The length is given because the text begins with a zero byte; without it the string
            // would be empty. It counts 1 for the zero, 15 for the status line and 4 for the line
            // breaks, which makes 20.
            CLoopbackServer::SendAll(_iConnection, std::string("\0HTTP/1.1 200 OK\r\n\r\n", 20));
            _Server.WaitForStop();
        },
        LongTimeOut));
    std::unique_ptr<Base::CHttpResponse> pResponse;
    auto Start = std::chrono::steady_clock::now();
    // std::clock measures processor time, not waiting. A client that took the zero byte for
    // "nothing yet" and asked again in a tight loop would use far more than the 0.3 seconds
    // allowed.
    const std::clock_t CpuStart = std::clock();
    PostPing(pResponse);
    EXPECT_LT(MillisecondsSince(Start), LongTimeOut);
    EXPECT_LT(double(std::clock() - CpuStart) / CLOCKS_PER_SEC, 0.3);
    EXPECT_FALSE(pResponse->HasTimedOut());
    // The answer was looked at (and its empty header block refused) at once.
    EXPECT_EQ(pResponse->GetErrorText(), "Error: Bad HTTP Header Fields");
}

TEST_F(HttpClientTest, APeerThatClosesWithoutAnAnswerFailsAtOnce)
{
    // Closed with a reset before the request goes out: sending must not raise SIGPIPE.
    std::promise<void> Connected;
    // A shared_future can be copied into the scenario's capture, which a plain future does not
    // allow.
    std::shared_future<void> WhenConnected = Connected.get_future().share();
    // The false starts the scenario without reading a request first. It has to be so here, as the
    // connection must be reset before the client sends one.
    CLoopbackServer Server(
        [WhenConnected](CLoopbackServer&, int _iConnection, const std::string&) {
            // Holds the reset back until the client's Connect has returned; an earlier one could
            // make the connect itself fail.
            WhenConnected.wait();
            // Linger switched on with a time of 0 makes the close drop the connection with a reset
            // instead of the usual orderly shutdown.
            linger Linger{1, 0};
            setsockopt(_iConnection, SOL_SOCKET, SO_LINGER, &Linger, sizeof(Linger));
        },
        false);
    Base::CHttpClient Client(&m_Manager);
    Client.SetTimeOut(LongTimeOut);
    bool bConnected = Client.Connect(Server.GetHost());
    // Comes before the ASSERT on purpose. That macro returns on failure, and the server would then
    // be destroyed while its scenario still waited for this signal.
    Connected.set_value();
    Server.TakeRequest();
    ASSERT_TRUE(bConnected);
    // Gives the reset time to reach the client's socket, so the first post already meets a dead
    // connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    std::unique_ptr<Base::CHttpResponse> pResponse;
    auto Start = std::chrono::steady_clock::now();
    // One post would not be enough: the first send after a reset usually reports the reset, and it
    // is a later one that meets a broken pipe and could raise SIGPIPE.
    for (int i = 0; i < 3; ++i)
    {
        Client.Post(pResponse, ServicePath, {"Function"}, {"Ping"});
        EXPECT_TRUE(pResponse->HasTimedOut());
        EXPECT_EQ(pResponse->GetElapsed(), -1);
    }
    EXPECT_LT(MillisecondsSince(Start), LongTimeOut);
}

TEST_F(HttpClientTest, ConnectFailuresAndPostsWithoutAConnection)
{
    Base::CHttpClient Client(&m_Manager);
    Client.SetTimeOut(LongTimeOut);
    // Nothing listens on this port, so the connection is refused at once and the long time-out is
    // not used up.
    EXPECT_FALSE(Client.Connect("127.0.0.1:" + std::to_string(CLoopbackServer::GetClosedPort())));
    EXPECT_FALSE(Client.IsConnected());
    // In turn: no port, port 0, a port above 65535, a port with a letter behind it, no host, and a
    // line break that would otherwise end up in the Host line of a request.
    for (const char* pHost : {"127.0.0.1:", "127.0.0.1:0", "127.0.0.1:70000", "127.0.0.1:8x", ":80",
                              "127.0.0.1\r\nX: y"})
        EXPECT_FALSE(Client.Connect(pHost)) << pHost;

    // A post on a client whose connection failed fails at once.
    std::unique_ptr<Base::CHttpResponse> pResponse;
    auto Start = std::chrono::steady_clock::now();
    Client.Post(pResponse, ServicePath, {"Function"}, {"Ping"});
    // A response object is made even without a connection, so callers can examine the result
    // without a null check. It is an ASSERT because the next lines use the pointer.
    ASSERT_NE(pResponse, nullptr);
    EXPECT_TRUE(pResponse->HasTimedOut());
    EXPECT_EQ(pResponse->GetElapsed(), -1);
    EXPECT_LT(MillisecondsSince(Start), LongTimeOut);
}

TEST_F(HttpClientTest, APathWithALineBreakIsRefused)
{
    ASSERT_TRUE(Connect(Answer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), 1000));
    std::unique_ptr<Base::CHttpResponse> pResponse;
    // Sent as it stands, this path would end the request early and start a second one for /b.
    // Unlike form values, the path is refused, not encoded.
    m_Client.Get(pResponse, "a HTTP/1.1\r\nHost: elsewhere\r\n\r\nGET /b");
    EXPECT_TRUE(pResponse->HasTimedOut());
    pResponse.reset();
    m_Client.Disconnect();
    // An empty request shows that the refusal came before anything was sent, not halfway through.
    EXPECT_EQ(m_pServer->TakeRequest(), "");
}

TEST_F(HttpClientTest, DisconnectTwiceAndWhileAResponseReads)
{
    // A header without a length: the response still reads the socket.
    ASSERT_TRUE(Connect(Answer("HTTP/1.1 200 OK\r\nServer: x\r\n\r\n"), LongTimeOut));
    std::unique_ptr<Base::CHttpResponse> pResponse;
    m_Client.Post(pResponse, "p", {}, {});
    EXPECT_EQ(pResponse->GetErrorText(), "Error: Bad HTTP Header Fields");
    // The response still reads from the client's socket, so closing it is a failed check. The
    // refused call changes nothing, and the client remains connected.
    EXPECT_CHECK_FAILS(m_Client.Disconnect(), "Destroy the HTTP response before disconnecting");
    EXPECT_TRUE(m_Client.IsConnected());
    pResponse.reset();
    m_Client.Disconnect();
    EXPECT_FALSE(m_Client.IsConnected());
    // Without a connection, disconnecting again does nothing, so callers need not ask first.
    m_Client.Disconnect();
}

TEST_F(HttpClientTest, AWholeBodyIsReadFromMemory)
{
    ASSERT_TRUE(Connect(Answer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nFALSE"), LongTimeOut));
    std::unique_ptr<Base::CHttpResponse> pResponse;
    m_Client.Post(pResponse, "p", {}, {});
    // The client may let go of the connection while the body is read.
    m_Client.Disconnect();
    // With a known length the whole body was fetched during the post. The reader no longer needs
    // the socket, which is why Disconnect was allowed with the response still alive.
    EXPECT_EQ(pResponse->GetReader().ReadAll(), "FALSE");
}

TEST_F(HttpClientTest, TheNetworkManagerMakesSockets)
{
    EXPECT_TRUE(m_Manager.Start());
    // Creating a socket does not connect it, so the address needs no listener; the port and the
    // default time-out of 200 can be read straight away.
    Base::CSocket* pSocket = m_Manager.CreateSocket("127.0.0.1", 8080);
    ASSERT_NE(pSocket, nullptr);
    EXPECT_TRUE(pSocket->IsKindOf(Base::CPosixSocket::StaticTypeId()));
    EXPECT_EQ(pSocket->GetPort(), 8080);
    EXPECT_EQ(pSocket->GetTimeOut(), 200);
    EXPECT_FALSE(pSocket->IsReadable()) << "not connected";
    EXPECT_EQ(pSocket->GetSize(), 0u);
    // A socket goes back to the manager that made it and is not deleted by the caller. A null
    // pointer is accepted as nothing to do.
    m_Manager.DestroySocket(pSocket);
    m_Manager.DestroySocket(nullptr);
    EXPECT_TRUE(m_Manager.Stop());
}

TEST(SocketTest, APeerThatClosesEndsTheData)
{
    CLoopbackServer Server(Answer("abc"), false);
    Base::CPosixSocket Socket("127.0.0.1", Server.GetPort());
    Socket.SetTimeOut(LongTimeOut);
    ASSERT_TRUE(Socket.Connect());
    // Lets the server play its part before the client reads, so that both the three bytes and the
    // close are on their way.
    Server.TakeRequest();

    Base::CBuffer Buffer;
    // An open connection has no known length, so it reports the largest value; code that compares
    // a position with the size then does not stop early. Once the peer has closed, the size
    // becomes 0.
    EXPECT_EQ(Socket.GetSize(), 0xFFFFFFFFu);
    // 100 is an upper bound and not a demand: the call returns with the 3 bytes there are.
    EXPECT_EQ(Socket.Receive(Buffer, 100), 3);
    EXPECT_EQ(Buffer.GetSize(), 3u);
    auto Start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Socket.IsReadable());
    // IsReadable gives false both at the end of the data and when a wait runs out; HasEnded tells
    // the two apart.
    EXPECT_TRUE(Socket.HasEnded());
    EXPECT_EQ(Socket.GetSize(), 0u);
    EXPECT_EQ(Socket.Receive(Buffer, 100), 0);
    EXPECT_TRUE(Buffer.IsEmpty());
    EXPECT_LT(MillisecondsSince(Start), LongTimeOut);
    Socket.Close();
    Socket.Close();
    // -1 marks a socket that is closed on this side, as opposed to the 0 above for a peer that has
    // finished.
    EXPECT_EQ(Socket.Receive(Buffer, 100), -1);
}

TEST(SocketTest, ALargeSendIsContinuedUntilEverythingIsSent)
{
    // 8 MiB is more than the system usually takes in one call, so Send has to go on from where a
    // partial send stopped.
    const std::string strData(8 << 20, 'q');
    // Declared before the server, and so destroyed after it, because the scenario writes into it
    // by reference.
    std::string strReceived;
    CLoopbackServer Server(
        [&strReceived](CLoopbackServer&, int _iConnection, const std::string&) {
            strReceived = CLoopbackServer::ReadAll(_iConnection);
        },
        false);
    Base::CPosixSocket Socket("127.0.0.1", Server.GetPort());
    Socket.SetTimeOut(LongTimeOut);
    ASSERT_TRUE(Socket.Connect());
    Base::CBuffer Buffer;
    Buffer.Assign(strData.data(), uint32_t(strData.size()));
    EXPECT_EQ(Socket.Send(Buffer), int(strData.size()));
    EXPECT_FALSE(Socket.HasFailed());
    // The scenario reads until the end of the data, so it finishes only once this side closes.
    // TakeRequest then waits for the server before strReceived is looked at.
    Socket.Close();
    Server.TakeRequest();
    EXPECT_EQ(strReceived.size(), strData.size());
}

TEST(SocketTest, ADeadlineEndsEveryWait)
{
    CLoopbackServer Server([](CLoopbackServer& _Server, int, const std::string&) { _Server.WaitForStop(); },
                           false);
    Base::CPosixSocket Socket("127.0.0.1", Server.GetPort());
    Socket.SetTimeOut(LongTimeOut);
    ASSERT_TRUE(Socket.Connect());
    auto Start = std::chrono::steady_clock::now();
    // The deadline is a point in time on the engine's clock and not a duration. It is shared by
    // the waits that follow: the first uses up the 200 ms and the second returns at once.
    Socket.SetDeadline(Base::GetTimeMilliseconds() + 200);
    EXPECT_FALSE(Socket.IsReadable());
    EXPECT_FALSE(Socket.IsReadable());
    int64_t iWaited = MillisecondsSince(Start);
    EXPECT_GE(iWaited, 150);
    // Both waits ended by the deadline, not the time-out.
    EXPECT_LT(iWaited, LongTimeOut);
    // Running out of time says nothing about the peer, which still holds the connection here.
    EXPECT_FALSE(Socket.HasEnded());
}

namespace
{
// A host look-up that hangs until the test lets it go, then says when it has returned.
std::shared_future<void> g_LookUpRelease;
// The look-up is installed as a plain function, which cannot capture anything, so the test passes
// its state through these globals.
std::promise<void>* g_pLookUpReturned = nullptr;

bool HangingLookUp(const std::string&, in_addr& _Address)
{
    // Bounded, so that a test which fails before the release does not leave this call hanging for
    // good.
    g_LookUpRelease.wait_for(std::chrono::milliseconds(CLoopbackServer::HangLimit));
    _Address.s_addr = htonl(INADDR_LOOPBACK);
    // Set after the address has been written, so whoever waits for it knows that this write is
    // over.
    g_pLookUpReturned->set_value();
    return true;
}
} // namespace

TEST(SocketTest, AHostLookUpEndsWithTheWaitAndNeverOutlivesItsState)
{
    std::promise<void> Release;
    std::promise<void> Returned;
    std::future<void> WhenReturned = Returned.get_future();
    g_LookUpRelease = Release.get_future().share();
    g_pLookUpReturned = &Returned;
    // The look-up is a setting of the whole process; the former one is kept so that it can be put
    // back at the end.
    const Base::CPosixSocket::HostLookup pPrevious = Base::CPosixSocket::SetHostLookup(&HangingLookUp);
    {
        Base::CPosixSocket Socket("slow.invalid", 80);
        Socket.SetTimeOut(300);
        auto Start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Socket.Connect());
        const int64_t iWaited = MillisecondsSince(Start);
        EXPECT_GE(iWaited, 250);
        // A wait of zero only asks for the state. Not ready means that Connect came back while the
        // look-up was still hanging, so it was given up and not awaited.
        EXPECT_EQ(WhenReturned.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
            << "the connect waited for the look-up";
    }
    // The socket is gone; the look-up finishes into state of its own.
    Release.set_value();
    EXPECT_EQ(WhenReturned.wait_for(std::chrono::milliseconds(CLoopbackServer::HangLimit)),
              std::future_status::ready);
    // The promise is fulfilled a moment before the look-up function returns. The pause gives it
    // time to leave before the globals are cleared and Returned is destroyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Base::CPosixSocket::SetHostLookup(pPrevious);
    g_LookUpRelease = std::shared_future<void>();
    g_pLookUpReturned = nullptr;
}
