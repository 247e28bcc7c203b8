#include "foundation/Logger.h"

#include "foundation/File.h"
#include "foundation/NativePath.h"
#include "foundation/StreamWriter.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Base
{
CLogger& CLogger::GetInstance()
{
    // Never destroyed: statics destroyed after it may still log.
    static CLogger* s_pLogger = new CLogger();
    return *s_pLogger;
}

CLogger::CLogger()
    : m_LevelNames{"Information", "Warning", "Error", "Critical Error"}, m_CategoryNames{"", "Assert"}
{
}

CLogger::~CLogger() = default;

uint32_t CLogger::RegisterCategory(const CString& _strName)
{
    auto it = std::find(m_CategoryNames.begin(), m_CategoryNames.end(), _strName);
    if (it != m_CategoryNames.end())
        return 1u << uint32_t(it - m_CategoryNames.begin());
    if (m_CategoryNames.size() >= MaxCategories)
    {
        Log("Cannot register the log category \"" + _strName + "\": all 32 categories are taken",
            LogLevel::Warning);
        return 0;
    }
    m_CategoryNames.push_back(_strName);
    return 1u << uint32_t(m_CategoryNames.size() - 1);
}

const CString& CLogger::GetLevelName(uint32_t _uLevel) const
{
    return m_LevelNames[std::min<size_t>(_uLevel, m_LevelNames.size() - 1)];
}

const CString& CLogger::GetCategoryName(uint32_t _uIndex) const
{
    return _uIndex < m_CategoryNames.size() ? m_CategoryNames[_uIndex] : CString::Null();
}

CString CLogger::Format(const CLog& _Log) const
{
    CString strLine;
    if (_Log.m_uCategory != 0)
        strLine += "[" + GetCategoryName(uint32_t(std::bit_width(_Log.m_uCategory) - 1)) + "]";
    strLine += "[" + GetLevelName(_Log.m_uLevel) + "] ";
    strLine += _Log.m_strText;
    return strLine;
}

void CLogger::Log(const CString& _strText, uint32_t _uLevel, uint32_t _uCategory)
{
    m_Logs.emplace_back(_uCategory, _uLevel, _strText);
    const CString strLine = Format(m_Logs.back());
    m_LineEvent.Raise(strLine);
    WriteToFile(m_FileName, LogLevel::Information, 0xFFFFFFFFu, true);
    if (m_bStandardErrorWithoutFile && !m_FileName.IsValid())
        FlushToStandardError();
    // Without a log file (tools, a user folder that cannot be made) the records
    // would pile up for the whole run: keep the newest ones only.
    if (m_Logs.size() >= 2 * MaxPendingRecords)
        m_Logs.erase(m_Logs.begin(), m_Logs.end() - MaxPendingRecords);
}

void CLogger::SetFileName(const CFileName& _FileName)
{
    m_FileName = _FileName;
    KeepNativeFileName();
}

void CLogger::KeepNativeFileName()
{
    const CString strNative = m_FileName.IsValid() ? ToNativePath(m_FileName.GetFullFileName()) : CString();
    const size_t uLength = strNative.size() < sizeof(m_szNativeFileName) ? strNative.size() : 0;
    std::memcpy(m_szNativeFileName, strNative.data(), uLength);
    m_szNativeFileName[uLength] = 0;
}

void CLogger::WriteLineFromSignalHandler(const char* _pLine)
{
    if (m_bWriting)
        return;
    char szLine[1024];
    size_t uLength = 0;
    while (_pLine[uLength] && uLength < sizeof(szLine) - 3)
    {
        szLine[uLength] = _pLine[uLength];
        ++uLength;
    }
    // The file was made by this run: the line goes to its end.
    int iFile = -1;
    if (m_szNativeFileName[0] && !m_bFirstWrite)
        iFile = ::open(m_szNativeFileName, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (iFile >= 0)
    {
        szLine[uLength++] = '\r';
        szLine[uLength++] = '\n';
        (void)!::write(iFile, szLine, uLength);
        ::close(iFile);
        return;
    }
    szLine[uLength++] = '\n';
    (void)!::write(STDERR_FILENO, szLine, uLength);
}

void CLogger::SetStandardErrorWithoutFile(bool _bStandardError)
{
    m_bStandardErrorWithoutFile = _bStandardError;
    if (m_bStandardErrorWithoutFile && !m_FileName.IsValid())
        FlushToStandardError();
}

void CLogger::FlushToStandardError()
{
    std::vector<CString> lines;
    for (const CLog& log : m_Logs)
        lines.push_back(Format(log));
    m_Logs.clear();
    WriteToStandardError(lines);
}

void CLogger::Reset()
{
    m_FileName = CFileName();
    KeepNativeFileName();
    m_bFirstWrite = true;
    m_bWriting = false;
    m_bFileFailureReported = false;
    m_bStandardErrorWithoutFile = false;
    m_Logs.clear();
    m_LineEvent.UnsubscribeAll();
}

void CLogger::WriteToFile(const CFileName& _FileName, uint32_t _uMinLevel, uint32_t _uCategoryFilter,
                          bool _bClear)
{
    // While a write is under way (a record logged by the write itself), new
    // records wait for the next write.
    if (!_FileName.IsValid() || m_bWriting)
        return;
    m_bWriting = true;

    std::vector<CString> lines;
    for (const CLog& log : m_Logs)
    {
        if (log.m_uLevel >= _uMinLevel && (log.m_uCategory == 0 || (log.m_uCategory & _uCategoryFilter) != 0))
            lines.push_back(Format(log));
    }
    if (_bClear)
        m_Logs.clear();

    bool bWritten = false;
    {
        CFile file;
        const bool bOpen =
            m_bFirstWrite ? file.OpenForCreation(_FileName, false) : file.OpenForAppend(_FileName, false);
        if (bOpen)
        {
            m_bFirstWrite = false;
            {
                CStreamWriter writer(file);
                for (const CString& strLine : lines)
                    writer.WriteLine(strLine);
                bWritten = writer.Flush();
            }
            file.Close();
        }
    }

    if (bWritten)
    {
        m_bFileFailureReported = false;
    }
    else
    {
        if (!m_bFileFailureReported)
        {
            m_bFileFailureReported = true;
            // Said on stderr as a record of the program's own category would be.
            const CLog failure(RegisterCategory("System"), LogLevel::Error,
                               "Cannot write the log file " + ToNativePath(_FileName.GetFullFileName()) +
                                   "; log records go to stderr");
            std::fprintf(stderr, "%s\n", Format(failure).c_str());
        }
        WriteToStandardError(lines);
    }
    m_bWriting = false;
}

void CLogger::WriteToStandardError(const std::vector<CString>& _Lines)
{
    for (const CString& strLine : _Lines)
        std::fprintf(stderr, "%s\n", strLine.c_str());
    std::fflush(stderr);
}
} // namespace Base
