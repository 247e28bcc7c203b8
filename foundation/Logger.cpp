/*
 * Turns log records into bounded, escaped text lines and delivers them to listeners, the log file
 * or stderr. Log and LogLastLine queue a record in m_Logs, raise the line event and call
 * WriteToFile, which takes the queue over, passes it through Admit and falls back to stderr when
 * the file fails. Admit does the counting for both destinations, each with its own SBudget.
 * m_bWriting marks a write under way: records logged meanwhile stay queued, and the signal
 * handler's line is dropped. m_bFirstWrite chooses between creating the file and appending to it.
 */
#include "foundation/Logger.h"

#include "foundation/File.h"
#include "foundation/NativePath.h"
#include "foundation/StreamWriter.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Base
{
namespace
{
// Whether the bytes are UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF).
bool IsUtf8(const CString& _strText)
{
    const auto* p = reinterpret_cast<const unsigned char*>(_strText.data());
    const auto* pEnd = p + _strText.size();
    while (p < pEnd)
    {
        // The lead byte fixes how many bytes follow and the range of the first of them. 0xC0 and
        // 0xC1 could only start overlong forms, so two-byte leads begin at 0xC2. Latin-1 "é"
        // (0xE9) followed by a plain letter fails, since the letter is below 0x80.
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        int iMore = 0;
        unsigned char uLow = 0x80;
        unsigned char uHigh = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            iMore = 1;
        else if (c >= 0xE0 && c <= 0xEF)
        {
            iMore = 2;
            // The narrowed range applies to the first following byte alone: after 0xE0 it starts
            // at 0xA0 to shut out overlong forms, after 0xED it ends at 0x9F to shut out
            // surrogates.
            uLow = c == 0xE0 ? 0xA0 : 0x80;
            uHigh = c == 0xED ? 0x9F : 0xBF;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            iMore = 3;
            // After 0xF0 a second byte below 0x90 would be an overlong form; after 0xF4 one above
            // 0x8F would pass U+10FFFF.
            uLow = c == 0xF0 ? 0x90 : 0x80;
            uHigh = c == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        for (int i = 0; i < iMore; ++i, ++p)
        {
            if (p >= pEnd || *p < (i == 0 ? uLow : 0x80) || *p > (i == 0 ? uHigh : 0xBF))
                return false;
        }
    }
    return true;
}

// The game's texts are Latin-1 (a profile's name, say); the file and stderr
// are read as UTF-8. A line that is UTF-8 already (a folder named by the
// system) is left as it is.
CString ForReaders(CString _strLine)
{
    if (IsUtf8(_strLine))
        return _strLine;
    CString strUtf8;
    strUtf8.reserve(_strLine.size() + _strLine.size() / 2);
    for (const char cByte : _strLine)
    {
        const auto c = static_cast<unsigned char>(cByte);
        if (c < 0x80)
        {
            strUtf8.push_back(cByte);
            continue;
        }
        // The top two bits go into the lead byte and the low six into the second: 0xE9 gives 0xC3
        // 0xA9.
        strUtf8.push_back(char(0xC0 | (c >> 6)));
        strUtf8.push_back(char(0x80 | (c & 0x3F)));
    }
    return strUtf8;
}
} // namespace

CString ToLogText(const CString& _strText)
{
    // Converting first matters for the loop below: a lone Latin-1 byte such as 0x9B becomes 0xC2
    // 0x9B and is then caught as a control character.
    const CString strUtf8 = ForReaders(_strText);
    CString strText;
    strText.reserve(strUtf8.size());
    constexpr char Digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < strUtf8.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(strUtf8[i]);
        const auto uNext = i + 1 < strUtf8.size() ? static_cast<unsigned char>(strUtf8[i + 1]) : 0u;
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F)
        {
            strText += {'\\', 'x', Digits[c >> 4], Digits[c & 0xF]};
        }
        else if (c == 0xC2 && uNext >= 0x80 && uNext <= 0x9F)
        {
            // U+0080 to U+009F, whose two bytes are 0xC2 and the character.
            strText += {'\\', 'u', '0', '0', Digits[uNext >> 4], Digits[uNext & 0xF]};
            // The second byte is already part of the escape; without this step it would be copied
            // as well, leaving a stray byte that is not UTF-8.
            ++i;
        }
        else
        {
            strText.push_back(char(c));
        }
    }
    return strText;
}

CLogger& CLogger::GetInstance()
{
    // Never destroyed: statics destroyed after it may still log.
    static CLogger* s_pLogger = new CLogger();
    return *s_pLogger;
}

// The order of both lists is fixed: level names are indexed by the LogLevel values, and a
// category's position is its bit, so "" must stay first (mask 1) and "Assert" second (mask 2).
CLogger::CLogger()
    : m_LevelNames{"Information", "Warning", "Error", "Critical Error"}, m_CategoryNames{"", "Assert"}
{
}

CLogger::~CLogger() = default;

uint32_t CLogger::RegisterCategory(const CString& _strName)
{
    // A known name gives its existing mask again, so callers may register repeatedly. The third
    // name in the list has index 2 and mask 4. Index 31 is the last that fits a 32-bit mask.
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
    // A level past the end is clamped to the last name: 7 reads "Critical Error".
    return m_LevelNames[std::min<size_t>(_uLevel, m_LevelNames.size() - 1)];
}

const CString& CLogger::GetCategoryName(uint32_t _uIndex) const
{
    return _uIndex < m_CategoryNames.size() ? m_CategoryNames[_uIndex] : CString::Null();
}

CString CLogger::Format(const CLog& _Log) const
{
    CString strLine;
    // Mask 0 must be kept out, as the index would wrap below zero. For mask 6 bit_width is 3, so
    // index 2 names the category; mask 1 gives the empty name and thus "[]".
    if (_Log.m_uCategory != 0)
        strLine += "[" + GetCategoryName(uint32_t(std::bit_width(_Log.m_uCategory) - 1)) + "]";
    strLine += "[" + GetLevelName(_Log.m_uLevel) + "] ";
    strLine += _Log.m_strText;
    return strLine;
}

void CLogger::LogLastLine(const CString& _strText, uint32_t _uLevel, uint32_t _uCategory)
{
    m_Logs.emplace_back(_uCategory, _uLevel, _strText, true);
    // The line is a copy of its own because a listener may log in turn, which changes m_Logs while
    // the event is still being raised.
    const CString strLine = Format(m_Logs.back());
    m_LineEvent.Raise(strLine);
    WriteToFile(m_FileName, LogLevel::Information, 0xFFFFFFFFu, true);
    if (m_bStandardErrorWithoutFile && !m_FileName.IsValid())
        FlushToStandardError();
}

void CLogger::Log(const CString& _strText, uint32_t _uLevel, uint32_t _uCategory)
{
    m_Logs.emplace_back(_uCategory, _uLevel, _strText);
    const CString strLine = Format(m_Logs.back());
    m_LineEvent.Raise(strLine);
    // The lowest level and a filter with all bits set let every pending record through, including
    // those queued before the file name was set.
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

// Prepares the path ahead of time, since converting it builds strings, which a signal handler must
// not do. A path that does not fit with its terminator is stored as empty rather than cut, because
// a cut path would name another file; the handler then uses stderr.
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
    // Stops at 1021 characters, which leaves room for CR LF; longer text is cut.
    while (_pLine[uLength] && uLength < sizeof(szLine) - 3)
    {
        szLine[uLength] = _pLine[uLength];
        ++uLength;
    }
    // The file was made by this run: the line goes to its end.
    int iFile = -1;
    // Without O_CREAT a file that has since been removed is not made anew, and O_NOFOLLOW refuses
    // a symbolic link in its place. In both cases the line goes to stderr.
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
    std::vector<const CLog*> logs;
    for (const CLog& log : m_Logs)
        logs.push_back(&log);
    // The pointers refer to elements of m_Logs, so the list is emptied only after the write.
    WriteToStandardError(logs);
    m_Logs.clear();
}

// Decides line by line what still fits, counting the escaped length plus the line end. With
// 16,777,200 bytes used, a 20-character line and CR LF would reach 16,777,222, over the 16,777,216
// allowed: the notice is added, and the line itself follows only if it is an error or the last
// line. Once cut, a budget stays cut, even for a shorter line that would fit.
std::vector<CString> CLogger::Admit(SBudget& _Budget, const std::vector<const CLog*>& _Logs, uint64_t _uLineEnd)
{
    std::vector<CString> lines;
    for (const CLog* pLog : _Logs)
    {
        CString strLine = ToLogText(Format(*pLog));
        const uint64_t uSize = strLine.size() + _uLineEnd;
        if (!_Budget.m_bCut && _Budget.m_uBytes + uSize <= MaxRunBytes)
        {
            _Budget.m_uBytes += uSize;
            lines.push_back(std::move(strLine));
            continue;
        }
        if (!_Budget.m_bCut)
        {
            _Budget.m_bCut = true;
            lines.push_back(Format(CLog(RegisterCategory("System"), LogLevel::Warning,
                                        "The log of this run is longer than 16 MiB: the rest is dropped, but for "
                                        "errors and the last line")));
        }
        // Errors draw on the reserve until it is used up; the run's last line passes whatever its
        // level and however much of the reserve is gone.
        const bool bError = pLog->m_uLevel >= LogLevel::Error && _Budget.m_uBytesPastCut + uSize <= ErrorReserveBytes;
        if (bError || pLog->m_bLastLine)
        {
            _Budget.m_uBytesPastCut += uSize;
            lines.push_back(std::move(strLine));
        }
    }
    return lines;
}

void CLogger::Reset()
{
    m_FileName = CFileName();
    // Must follow the clearing of m_FileName, from which it derives the stored path; that path
    // becomes empty too.
    KeepNativeFileName();
    m_bFirstWrite = true;
    m_bWriting = false;
    m_bFileFailureReported = false;
    m_bStandardErrorWithoutFile = false;
    m_FileBudget = SBudget();
    m_StandardErrorBudget = SBudget();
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

    // The records are copied so that m_Logs can be emptied and can take new records during the
    // write, while the pointers below stay valid until the stderr fallback at the end.
    std::vector<CLog> logs;
    for (const CLog& log : m_Logs)
    {
        if (log.m_uLevel >= _uMinLevel && (log.m_uCategory == 0 || (log.m_uCategory & _uCategoryFilter) != 0))
            logs.push_back(log);
    }
    if (_bClear)
        m_Logs.clear();
    std::vector<const CLog*> pointers;
    for (const CLog& log : logs)
        pointers.push_back(&log);

    bool bWritten = false;
    {
        CFile file;
        if (m_bFirstWrite)
        {
            // A new run: the previous run's file is kept beside it.
            const CString strNative = ToNativePath(_FileName.GetFullFileName());
            struct stat status{};
            // lstat looks at the name itself, so a symbolic link or a device is not renamed; only
            // a regular file is moved aside.
            if (::lstat(strNative.c_str(), &status) == 0 && S_ISREG(status.st_mode))
                ::rename(strNative.c_str(), (strNative + ".1").c_str());
            m_FileBudget = SBudget();
        }
        const bool bOpen =
            m_bFirstWrite ? file.OpenForCreation(_FileName, false) : file.OpenForAppend(_FileName, false);
        if (bOpen)
        {
            // Cleared only once the file is open: after a failed creation the next write tries to
            // create it again instead of appending.
            m_bFirstWrite = false;
            // Admit charges the budget before anything is written, so the earlier state is kept to
            // be restored if the flush fails.
            const SBudget budget = m_FileBudget;
            const std::vector<CString> lines = Admit(m_FileBudget, pointers, 2);
            {
                CStreamWriter writer(file);
                for (const CString& strLine : lines)
                    writer.WriteLine(strLine);
                bWritten = writer.Flush();
            }
            file.Close();
            // Lines that did not reach the file go to stderr: not counted twice.
            if (!bWritten)
                m_FileBudget = budget;
        }
    }

    if (bWritten)
    {
        // A success arms the failure message again, so each unbroken run of failures is announced
        // once, not with every record.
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
            // Printed directly, because a record passed to Log here would only be queued while
            // m_bWriting is set.
            std::fprintf(stderr, "%s\n", ToLogText(Format(failure)).c_str());
        }
        WriteToStandardError(pointers);
    }
    m_bWriting = false;
}

void CLogger::WriteToStandardError(const std::vector<const CLog*>& _Logs)
{
    // The line end counts as one byte here, as stderr gets a bare LF where the file gets CR LF.
    for (const CString& strLine : Admit(m_StandardErrorBudget, _Logs, 1))
        std::fprintf(stderr, "%s\n", strLine.c_str());
    std::fflush(stderr);
}
} // namespace Base
