#include "scripting/ScriptStop.h"

#include "scripting/ScriptLimits.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

#include <cstdint>
#include <utility>

namespace Scripting
{
namespace
{
struct SReport
{
    Base::CString m_strDescription;
    Base::CString m_strSection;
    int m_iLine = 0;
    // "<section>(<line>) : <function>" of the line reached (or of the exception).
    Base::CString m_strPlace;
    std::vector<Base::CString> m_CallStack;
    // The engine's check of the data, for a data failure (NoteDataFailure).
    bool m_bData = false;
    Base::CString m_strDataExpression;
};

// The last data failure noted on the thread, until a report takes it.
thread_local Base::CString t_strDataExpression;
thread_local Base::CString t_strDataMessage;
thread_local bool t_bDataNoted = false;

thread_local SReport t_Report;
// Whether t_Report waits: read by every call, so of a type that needs no
// construction on the thread.
thread_local bool t_bPending = false;

Base::CString ReportText(const char* _pText)
{
    return Base::CString(_pText ? _pText : "");
}

void LogReportLine(const Base::CString& _strText)
{
    Base::CLogger::GetInstance().Log(_strText, Base::LogLevel::Error);
}

void Keep(AS::asIScriptContext* _pContext, const Base::CString& _strDescription,
          const AS::asIScriptFunction* _pFunction, int _iLine)
{
    SReport report;
    report.m_strDescription = _strDescription;
    report.m_strSection = ReportText(_pFunction ? _pFunction->GetScriptSectionName() : nullptr);
    report.m_iLine = _iLine;
    report.m_CallStack = CScriptStop::CallStackLines(_pContext);
    report.m_strPlace = report.m_strSection + "(" + Base::ConvertToString(int32_t(_iLine)) +
                        ") : " + ReportText(_pFunction ? _pFunction->GetDeclaration(true) : nullptr);
    if (t_bDataNoted && _strDescription == t_strDataMessage)
    {
        report.m_bData = true;
        report.m_strDataExpression = t_strDataExpression;
    }
    t_bDataNoted = false;
    t_Report = std::move(report);
    t_bPending = true;
}

void Log(const SReport& _Report)
{
    LogReportLine("An exception occurred in the script\n" + _Report.m_strDescription);
    LogReportLine("file: " + _Report.m_strSection);
    LogReportLine("line: " + Base::ConvertToString(int32_t(_Report.m_iLine)));
    LogReportLine("desc: " + _Report.m_strDescription);
    for (const Base::CString& strLine : _Report.m_CallStack)
        LogReportLine(strLine);
}
} // namespace

void CScriptStop::StopForTime(AS::asIScriptContext* _pContext, void* _pLimit)
{
    // Also called once as a call ends, with the context no longer running.
    if (_pContext->GetState() != AS::asEXECUTION_ACTIVE)
        return;
    Record(_pContext, "The script ran longer than " +
                          Base::ConvertToString(uint32_t(reinterpret_cast<uintptr_t>(_pLimit))) + " ms");
    _pContext->Abort();
}

void CScriptStop::StopForObjects(AS::asIScriptContext* _pContext, void* /*_pUnused*/)
{
    if (_pContext->GetState() != AS::asEXECUTION_ACTIVE)
        return;
    Record(_pContext, "The scripts hold more than " + Base::ConvertToString(uint32_t(GetObjectLimit())) +
                          " objects");
    _pContext->Abort();
}

void CScriptStop::Record(AS::asIScriptContext* _pContext, const Base::CString& _strDescription)
{
    if (!t_bPending)
        Keep(_pContext, _strDescription, _pContext->GetFunction(0), _pContext->GetLineNumber(0));
}

void CScriptStop::RecordException(AS::asIScriptContext* _pContext, const Base::CString& _strDescription)
{
    if (!t_bPending)
        Keep(_pContext, _strDescription, _pContext->GetExceptionFunction(), _pContext->GetExceptionLineNumber());
}

void CScriptStop::NoteDataFailure(const Base::CString& _strExpression, const Base::CString& _strMessage)
{
    t_strDataExpression = _strExpression;
    t_strDataMessage = _strMessage;
    t_bDataNoted = true;
}

bool CScriptStop::IsPending()
{
    return t_bPending;
}

void CScriptStop::RaisePending()
{
    if (!t_bPending)
        return;
    SReport report = std::move(t_Report);
    t_Report = SReport();
    t_bPending = false;
    Log(report);
    // The player reads what the data says, named by its file; or what went
    // wrong in the script and at which of its lines.
    if (report.m_bData)
        Base::FailCheckIn(report.m_strPlace, report.m_strDataExpression, report.m_strDescription);
    Base::FailCheckIn(report.m_strPlace, "r == AngelScript::asEXECUTION_FINISHED",
                      "An error occurred. Please correct the code and try again.\n" + report.m_strDescription,
                      report.m_strDescription + " (" + report.m_strSection + ", line " +
                          Base::ConvertToString(int32_t(report.m_iLine)) + ")");
}

bool CScriptStop::LogPending()
{
    if (!t_bPending)
        return false;
    SReport report = std::move(t_Report);
    t_Report = SReport();
    t_bPending = false;
    Log(report);
    return true;
}

void CScriptStop::Discard()
{
    t_Report = SReport();
    t_bPending = false;
    t_bDataNoted = false;
}

std::vector<Base::CString> CScriptStop::CallStackLines(AS::asIScriptContext* _pContext)
{
    std::vector<Base::CString> lines{"Call Stack"};
    // A runaway recursion stops thousands of frames deep: the innermost are shown.
    const AS::asUINT uFrames = _pContext->GetCallstackSize();
    for (AS::asUINT uLevel = 0; uLevel < uFrames && uLevel < MaxLoggedFrames; ++uLevel)
    {
        // The frame that marks a nested run may have no function, which the
        // library's GetLineNumber does not survive.
        const AS::asIScriptFunction* pFunction = _pContext->GetFunction(uLevel);
        const char* pSection = nullptr;
        const int iLine = pFunction ? _pContext->GetLineNumber(uLevel, nullptr, &pSection) : 0;
        lines.push_back(ReportText(pSection) + "(" + Base::ConvertToString(uint32_t(iLine)) +
                        ") : " + ReportText(pFunction ? pFunction->GetDeclaration(true) : nullptr));
    }
    if (uFrames > MaxLoggedFrames)
        lines.push_back("... and " + Base::ConvertToString(uint32_t(uFrames - MaxLoggedFrames)) + " more");
    return lines;
}
} // namespace Scripting
