#pragma once

// Base::CLogger: the process-wide log. Each record has a level (0 to 3) and a
// category bit mask; it is formatted "[<category>][<Level>] <text>", handed to
// the line listeners and written to the log file ("event.log" in the game's
// folder) at once: the file is created at the first write of the run and
// appended to and closed again for every record. Records logged before the
// file name is known are kept and written with the first record after it.
//
// The file and stderr get UTF-8: the program's texts are Latin-1 (a
// profile's name), so a line that is not UTF-8 already has each byte from
// 0x80 up written as its UTF-8 form; a line that is (a folder named by the
// system) is written as it is. Neither gets a control character but the
// line end and the tab: each is written as an escape (ToLogText), so that no
// text (a name in a script, a damaged level) can drive the terminal of
// whoever runs the game or reads its log. Line listeners get the texts as
// they are.
//
// A run's log is bounded, so that no script or fault can fill the disk: past
// MaxRunBytes of lines in the file, one line says that the rest is dropped,
// and only errors (within ErrorReserveBytes more) and the run's last line
// (LogLastLine) are still written. The copy to stderr (see below) is bounded
// the same way, on its own count. The previous run's file is kept beside the
// new one, named as it with ".1" after it ("event.log.1"), replacing the one
// before.
//
// When the log file cannot be written, records go to stderr instead; the
// program goes on. Once the program has settled that it has no log file (the
// start-up found no folder for it), SetStandardErrorWithoutFile makes records
// go to stderr as they come, rather than wait in memory for a file.

#include "foundation/Event.h"
#include "foundation/FileName.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Base
{
// The text as the log and stderr show it: UTF-8 (a text that is not is read
// as Latin-1), each control character but the line end and the tab written
// as "\x" and its two hexadecimal digits ("\x1B" for an escape, "\x0D" for
// a carriage return), those of 0x80 to 0x9F as "\u0080" to "\u009F".
CString ToLogText(const CString& _strText);

namespace LogLevel
{
enum Type : uint32_t
{
    Information = 0,
    Warning = 1,
    Error = 2,
    CriticalError = 3
};
}

class CLogger : public IUncopyable
{
    ZK_DECLARE_TYPE(CLogger, IUncopyable)

    using LineSubscriber = CEventSubscriber<void(const CString&)>;

    // One record.
    class CLog
    {
        ZK_DECLARE_ROOT_TYPE(CLog)

        CLog(uint32_t _uCategory, uint32_t _uLevel, const CString& _strText, bool _bLastLine = false)
            : m_uCategory(_uCategory), m_uLevel(_uLevel), m_strText(_strText), m_bLastLine(_bLastLine)
        {
        }
        virtual ~CLog() = default;

        uint32_t m_uCategory;
        uint32_t m_uLevel;
        CString m_strText;
        // The run's last line: written past the bound too.
        bool m_bLastLine;
    };

    static constexpr uint32_t MaxCategories = 32;

    // The single logger, built on first use. It is never destroyed, so that the
    // destructors of other statics may still log at exit.
    static CLogger& GetInstance();

    // The bit mask of the category (1 << its index), registering the name when
    // it is new. "" gives 1 and "Assert" 2. A 33rd name is refused with a
    // warning and gives 0 (no category).
    uint32_t RegisterCategory(const CString& _strName);

    // Appends a record, raises the line event with its formatted line and writes
    // the pending records to the log file. _uLevel is 0 to 3; _uCategory is 0
    // or a mask from RegisterCategory.
    void Log(const CString& _strText, uint32_t _uLevel = LogLevel::Information, uint32_t _uCategory = 0);
    // The same for the line that says how the run ends: written even past the
    // log's bound.
    void LogLastLine(const CString& _strText, uint32_t _uLevel, uint32_t _uCategory);

    // The bound of a run's lines in the file and, apart, on stderr (line ends
    // counted), and what errors may still add past it.
    static constexpr uint64_t MaxRunBytes = uint64_t(16) << 20;
    static constexpr uint64_t ErrorReserveBytes = uint64_t(1) << 20;

    // The log file ("<game folder>event.log"); the empty name keeps records in
    // memory (or sends them to stderr, see below).
    void SetFileName(const CFileName& _FileName);
    // While set and no log file is named, every record (those waiting too) is
    // written to stderr at once instead of being kept.
    void SetStandardErrorWithoutFile(bool _bStandardError);
    bool IsStandardErrorWithoutFile() const { return m_bStandardErrorWithoutFile; }
    const CFileName& GetFileName() const { return m_FileName; }

    // Writes the formatted lines of the records whose level is at least
    // _uMinLevel and whose category is 0 or shares a bit with _uCategoryFilter,
    // each followed by CR LF, to the file (created the first time in the
    // process, appended to afterwards). Nothing happens while the file name is
    // not valid. With _bClear the record list is emptied (all records).
    void WriteToFile(const CFileName& _FileName, uint32_t _uMinLevel, uint32_t _uCategoryFilter,
                     bool _bClear);

    // "[<category>]" (when the mask is not 0; the highest bit set names it),
    // then "[<Level>] " and the text; no line end.
    CString Format(const CLog& _Log) const;

    void SubscribeToLines(LineSubscriber* _pSubscriber) { m_LineEvent.Subscribe(_pSubscriber); }
    void UnsubscribeFromLines(LineSubscriber* _pSubscriber) { m_LineEvent.Unsubscribe(_pSubscriber); }

    // Records kept while no log file can be written: at most twice this many;
    // beyond that the oldest are dropped down to this many.
    static constexpr size_t MaxPendingRecords = 4096;

    // Drops the pending records without writing them.
    void ClearLogs() { m_Logs.clear(); }
    const std::vector<CLog>& GetLogs() const { return m_Logs; }

    const CString& GetLevelName(uint32_t _uLevel) const;
    const CString& GetCategoryName(uint32_t _uIndex) const;
    uint32_t GetCategoryCount() const { return uint32_t(m_CategoryNames.size()); }
    // Forgets the categories registered after the first _uCount (at least the
    // two built-in ones stay), for tests that fill the registry.
    void TruncateCategories(uint32_t _uCount)
    {
        if (_uCount >= 2 && _uCount < m_CategoryNames.size())
            m_CategoryNames.resize(_uCount);
    }

    // Writes one line (the text of a formatted record, without line end, at
    // most 1000 bytes) to the end of the log file, or to stderr while the run
    // has no log file yet, with calls a signal handler may make: for the last
    // line of a run that a signal ends. Nothing is written while a write of
    // the logger is under way (the line would cut into it).
    void WriteLineFromSignalHandler(const char* _pLine);

    // Forgets that the file was written in this run, so the next write creates
    // it again (for tests that simulate a new run).
    void ResetFirstWrite()
    {
        m_bFirstWrite = true;
        m_FileBudget = SBudget();
    }
    // Back to the state of a new run, for tests: no file name, first write to
    // come, no records kept, no stderr fallback, no line subscribers. The
    // registered categories stay (their masks are kept by their users).
    void Reset();

private:
    // What a run has written to one destination.
    struct SBudget
    {
        uint64_t m_uBytes = 0;
        bool m_bCut = false;
        uint64_t m_uBytesPastCut = 0;
    };

    CLogger();
    ~CLogger() override;

    // The lines of the records that the budget lets through (each line's
    // length plus _uLineEnd counted), the line saying that the rest is
    // dropped in its place once.
    std::vector<CString> Admit(SBudget& _Budget, const std::vector<const CLog*>& _Logs, uint64_t _uLineEnd);
    void WriteToStandardError(const std::vector<const CLog*>& _Logs);
    // Writes the kept records to stderr and drops them.
    void FlushToStandardError();

    // The log file's name as the system knows it, for WriteLineFromSignalHandler.
    void KeepNativeFileName();

    std::atomic<bool> m_bFirstWrite = true;
    std::atomic<bool> m_bWriting = false;
    bool m_bFileFailureReported = false;
    bool m_bStandardErrorWithoutFile = false;
    std::vector<CString> m_LevelNames;
    std::vector<CString> m_CategoryNames;
    std::vector<CLog> m_Logs;
    CEvent<void(const CString&)> m_LineEvent;
    CFileName m_FileName;
    char m_szNativeFileName[4096] = {};
    SBudget m_FileBudget;
    SBudget m_StandardErrorBudget;
};
} // namespace Base
